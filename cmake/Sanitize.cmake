# Every object of the sanitizer build carries ASan, UBSan and libFuzzer's
# coverage counters, so the fuzz targets see into the libraries they drive.
# A finding aborts the program, which fails its suite.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELMORA_SANITIZE needs clang: -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
endif()
set(CMAKE_BUILD_TYPE Debug CACHE STRING "" FORCE)
add_compile_options(-O1 -g -fno-omit-frame-pointer
    -fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link)
add_link_options(-fsanitize=address,undefined)
