bistro_bench(tween_bench tween_bench.cpp LIBS bistro_tween)
