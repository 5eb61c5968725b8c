# One place for what every target of the suite shares: warnings, Qt strictness,
# the precompiled header and the program folder layout.

set(VELMORA_PCH_CORE "${CMAKE_CURRENT_LIST_DIR}/pch_core.h")
set(VELMORA_PCH_WIDGETS "${CMAKE_CURRENT_LIST_DIR}/pch_widgets.h")

function(velmora_setup_target target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    target_compile_definitions(${target} PRIVATE
        QT_RESTRICTED_CAST_FROM_ASCII
        QT_NO_CAST_TO_ASCII
        QT_NO_CAST_FROM_BYTEARRAY
        QT_NO_URL_CAST_FROM_STRING
        QT_USE_QSTRINGBUILDER
        QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
        QT_NO_FOREACH)
endfunction()

# One precompiled header for the core libraries and one for the widget ones,
# each made once by a target of its own and reused by every library: one per
# library costs 100 MB of disk and a compile each.
function(velmora_pch_owner owner header qt)
    if(TARGET ${owner})
        return()
    endif()
    set(source "${CMAKE_BINARY_DIR}/${owner}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// The precompiled header's own translation unit.\n")
    add_library(${owner} STATIC "${source}")
    target_link_libraries(${owner} PRIVATE ${qt})
    velmora_setup_target(${owner})
    target_precompile_headers(${owner} PRIVATE "${header}")
endfunction()

function(velmora_use_pch target)
    get_target_property(libs ${target} LINK_LIBRARIES)
    if("Qt6::Widgets" IN_LIST libs)
        velmora_pch_owner(velmora_pch_widgets "${VELMORA_PCH_WIDGETS}" Qt6::Widgets)
        target_precompile_headers(${target} REUSE_FROM velmora_pch_widgets)
    else()
        velmora_pch_owner(velmora_pch_core "${VELMORA_PCH_CORE}" Qt6::Core)
        target_precompile_headers(${target} REUSE_FROM velmora_pch_core)
    endif()
endfunction()

# velmora_library(name SOURCES ... PUBLIC_LIBS ... PRIVATE_LIBS ...)
# Headers are included with their folder: #include "foundation/texts.h".
function(velmora_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    velmora_setup_target(${name})
    velmora_use_pch(${name})
endfunction()

# velmora_program(name SUBFOLDER dir VERSION x.y.z.w [LINK link] SOURCES ... LIBS ...)
# SUBFOLDER is relative to the program folder ("" for the launcher itself).
# LINK names the program's link in the installed bin/ when its own name would
# take a name the system owns.
function(velmora_program name)
    cmake_parse_arguments(ARG "" "SUBFOLDER;VERSION;LINK" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    velmora_setup_target(${name})
    if(ARG_VERSION)
        target_sources(${name} PRIVATE "${VELMORA_VERSION_RESOURCE}")
        target_compile_definitions(${name} PRIVATE VELMORA_PROGRAM_VERSION="${ARG_VERSION}")
    endif()
    set(folder "")
    if(ARG_SUBFOLDER)
        set(folder "/${ARG_SUBFOLDER}")
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${VELMORA_PROGRAM_DIR}${folder}")
    install(TARGETS ${name} RUNTIME DESTINATION "${VELMORA_INSTALL_DIR}${folder}")
    set(link "${name}")
    if(ARG_LINK)
        set(link "${ARG_LINK}")
    endif()
    # A relative link holds for any prefix ("cmake --install --prefix", a
    # package's staging folder); the prefix is read when installing.
    file(RELATIVE_PATH target "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${VELMORA_INSTALL_DIR}${folder}/${name}")
    install(CODE "
        set(links \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(MAKE_DIRECTORY \"\${links}\")
        file(CREATE_LINK \"${target}\" \"\${links}/${link}\" SYMBOLIC)")
endfunction()

# velmora_test(name SOURCES ... LIBS ... [GUI] [X11])
# GUI suites run on the offscreen platform, X11 suites each on an Xvfb
# display of their own.
# The sanitizer build leaves out the GUI and X11 suites.
function(velmora_test name)
    cmake_parse_arguments(ARG "GUI;X11" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(VELMORA_SANITIZE AND (ARG_GUI OR ARG_X11))
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_GUI OR ARG_X11)
        target_link_libraries(${name} PRIVATE velmora_testmain_gui)
    else()
        target_link_libraries(${name} PRIVATE velmora_testmain_core)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    # No precompiled header here: a suite has a few sources, and a header of
    # its own would cost as much to build as it saves, and 100 MB of disk.
    velmora_setup_target(${name})
    if(ARG_X11)
        add_test(NAME ${name} COMMAND ${VELMORA_OWN_DISPLAY} $<TARGET_FILE:${name}>)
        set(platform xcb)
    else()
        add_test(NAME ${name} COMMAND ${name})
        set(platform offscreen)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=${platform};VELMORA_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data;VELMORA_PROGRAM_DIR=${VELMORA_PROGRAM_DIR}")
endfunction()

# velmora_program_file(target file subfolder): a data file of the program
# folder (button file, user guide), copied into the build tree's program
# folder as into an installation.
function(velmora_program_file target file subfolder)
    get_filename_component(name "${file}" NAME)
    set(copy "${VELMORA_PROGRAM_DIR}/${subfolder}/${name}")
    add_custom_command(
        OUTPUT "${copy}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${copy}"
        DEPENDS "${file}")
    add_custom_target(${target} ALL DEPENDS "${copy}")
    install(FILES "${file}" DESTINATION "${VELMORA_INSTALL_DIR}/${subfolder}")
endfunction()

set(VELMORA_FUZZ_SECONDS 5 CACHE STRING "How long ctest runs each fuzz target")
set(VELMORA_FUZZ_RUN "${PROJECT_SOURCE_DIR}/tests/common/fuzzing.sh")

# velmora_fuzz(name SOURCES ... LIBS ... [INCLUDES ...] SEEDS folder MAX_LEN bytes [DICT file] [TIMEOUT seconds])
# A libFuzzer target, built only in the sanitizer build. Its test runs it for
# VELMORA_FUZZ_SECONDS (or the environment's VELMORA_FUZZ_SECONDS) on a corpus
# seeded from the folder. TIMEOUT is the limit for one input, where a reader
# must never hang.
function(velmora_fuzz name)
    if(NOT VELMORA_SANITIZE)
        return()
    endif()
    cmake_parse_arguments(ARG "" "SEEDS;MAX_LEN;DICT;TIMEOUT" "SOURCES;LIBS;INCLUDES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    velmora_setup_target(${name})
    set(options -max_len=${ARG_MAX_LEN})
    if(ARG_DICT)
        list(APPEND options -dict=${ARG_DICT})
    endif()
    if(ARG_TIMEOUT)
        list(APPEND options -timeout=${ARG_TIMEOUT})
    endif()
    add_test(NAME ${name}
        COMMAND bash "${VELMORA_FUZZ_RUN}" $<TARGET_FILE:${name}> "${CMAKE_CURRENT_BINARY_DIR}/${name}_run"
                ${VELMORA_FUZZ_SECONDS} "${ARG_SEEDS}" ${options})
    set_tests_properties(${name} PROPERTIES TIMEOUT 900 LABELS fuzz)
endfunction()
