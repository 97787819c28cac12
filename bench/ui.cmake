bistro_bench(ui_bench ui_bench.cpp LIBS bistro_ui)
