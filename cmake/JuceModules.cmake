# JUCE's modules compiled once into one static library, with the system's
# zlib, libpng and libjpeg instead of JUCE's embedded copies.
find_package(JUCE 7.0.5 CONFIG REQUIRED)
pkg_check_modules(JUCE_LINUX_DEPS REQUIRED IMPORTED_TARGET freetype2 fontconfig x11 libcurl)

add_library(juce_modules STATIC)
target_link_libraries(juce_modules
    PRIVATE
        juce::juce_core
        juce::juce_data_structures
        juce::juce_events
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
    PUBLIC
        PkgConfig::JUCE_LINUX_DEPS
        ZLIB::ZLIB PNG::PNG JPEG::JPEG
        Threads::Threads ${CMAKE_DL_LIBS} rt)
# The shared memory of the windows' pictures is made and attached through platform's wrappers
# (PrivateSharedMemory.h): the library is linked after the framework, so that they resolve its calls.
target_link_libraries(juce_modules INTERFACE $<LINK_ONLY:platform>)

set(ZP_JUCE_DEFINITIONS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_XRANDR=1
    JUCE_USE_XINERAMA=1
    JUCE_USE_XSHM=1
    JUCE_USE_XRENDER=0
    JUCE_USE_XCURSOR=1)
target_compile_definitions(juce_modules PUBLIC ${ZP_JUCE_DEFINITIONS})
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_definitions(juce_modules PUBLIC DEBUG=1 _DEBUG=1)
else()
    target_compile_definitions(juce_modules PUBLIC NDEBUG=1)
endif()

# Consumers see the module headers as <juce_core/juce_core.h> etc.
target_include_directories(juce_modules SYSTEM INTERFACE
    "$<TARGET_PROPERTY:juce_modules,INCLUDE_DIRECTORIES>")
# JUCE is not our code: its own warnings are not ours to fix.
target_compile_options(juce_modules PRIVATE -w)
