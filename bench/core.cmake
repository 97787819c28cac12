bistro_bench(core_bench core_bench.cpp LIBS bistro_core)
