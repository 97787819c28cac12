find_package(SQLite3 REQUIRED)
bistro_bench(store_bench store_bench.cpp LIBS bistro_store bistro_core SQLite::SQLite3)
