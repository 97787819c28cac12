# The reference side steps a Bullet world of its own, so this program sees Bullet too.
find_package(Bullet REQUIRED)
bistro_bench(physics_bench physics_bench.cpp LIBS bistro_physics ${BULLET_LIBRARIES})
target_include_directories(physics_bench SYSTEM PRIVATE ${BULLET_ROOT_DIR}/${BULLET_INCLUDE_DIR})
