# The device build's dependencies, when cross-compiling with the NDK's toolchain file
# (docs/android.md). zlib, log, android and GLESv2 come with the NDK's sysroot. The header-only
# libraries are taken from Debian's -dev packages, whose headers are the same for every
# architecture; each folder below holds only that library's headers, so the NDK's C library headers
# are never shadowed by the build machine's. pugixml and stb's implementations are compiled here
# for the device.
set(HX_DEVICE_UTF8CPP_DIR /usr/include/utf8cpp CACHE PATH "Folder of utf8.h (libutfcpp-dev)")
set(HX_DEVICE_JSON_DIR /usr/include/nlohmann CACHE PATH "Folder of json.hpp (nlohmann-json3-dev)")
set(HX_DEVICE_STB_DIR /usr/include/stb CACHE PATH "Folder of stb_image.h and stb_image_write.h (libstb-dev)")
# pugixml has no header-only package: its source comes from Debian's source package, fetched by hand
# once (`apt-get source pugixml`), never by the build.
set(HX_PUGIXML_SOURCE_DIR "" CACHE PATH "pugixml's source tree (src/pugixml.cpp), compiled for the device")

function(hx_require_device_file variable file)
  if(NOT EXISTS ${${variable}}/${file})
    message(FATAL_ERROR "Device build: no ${file} in ${variable}=\"${${variable}}\" (see docs/android.md)")
  endif()
endfunction()
hx_require_device_file(HX_DEVICE_UTF8CPP_DIR utf8.h)
hx_require_device_file(HX_DEVICE_JSON_DIR json.hpp)
hx_require_device_file(HX_DEVICE_STB_DIR stb_image.h)
hx_require_device_file(HX_DEVICE_STB_DIR stb_image_write.h)
hx_require_device_file(HX_PUGIXML_SOURCE_DIR src/pugixml.cpp)

find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

add_library(hx_device_utf8cpp INTERFACE)
target_include_directories(hx_device_utf8cpp SYSTEM INTERFACE ${HX_DEVICE_UTF8CPP_DIR})
add_library(utf8::cpp ALIAS hx_device_utf8cpp)

# The sources include <nlohmann/json.hpp>: a folder of the build holds only a link named nlohmann.
set(hx_json_include ${CMAKE_BINARY_DIR}/device-include)
file(MAKE_DIRECTORY ${hx_json_include})
file(CREATE_LINK ${HX_DEVICE_JSON_DIR} ${hx_json_include}/nlohmann SYMBOLIC)
add_library(hx_device_json INTERFACE)
target_include_directories(hx_device_json SYSTEM INTERFACE ${hx_json_include})
add_library(nlohmann_json::nlohmann_json ALIAS hx_device_json)

add_library(hx_device_pugixml STATIC ${HX_PUGIXML_SOURCE_DIR}/src/pugixml.cpp)
target_include_directories(hx_device_pugixml SYSTEM PUBLIC ${HX_PUGIXML_SOURCE_DIR}/src)
add_library(pugixml::pugixml ALIAS hx_device_pugixml)

# The picture decoder and encoder, which the desktop takes from libstb.so.
set(hx_stb_source ${CMAKE_BINARY_DIR}/device-stb.c)
file(WRITE ${hx_stb_source} "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
                            "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(hx_device_stb STATIC ${hx_stb_source})
target_include_directories(hx_device_stb SYSTEM PUBLIC ${HX_DEVICE_STB_DIR})
add_library(PkgConfig::STB ALIAS hx_device_stb)
