# cmake --install: libyoxi with its headers, the CMake package (find_package(yoxi) gives
# yoxi::yoxi), yoxi.pc for pkg-config, the programs and their manual pages. Two components:
# "doors" (the programs and their manual pages, all a sysop needs) and "library" (for door
# authors); cmake --install build --component doors installs the first alone.
#
# The library is installed as one archive, libyoxi.a, made of the objects of its four
# layers. The headers a door author includes are those of include/yoxi/; the library's
# own headers they rest on are installed beside the library (lib/yoxi/include), out of
# the door author's way.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(layer_objects "")
foreach(layer ${YOXI_LAYERS})
  list(APPEND layer_objects $<TARGET_OBJECTS:yoxi_${layer}>)
endforeach()
add_library(yoxi_installed STATIC ${layer_objects})
set_target_properties(yoxi_installed PROPERTIES OUTPUT_NAME yoxi EXPORT_NAME yoxi)
set(private_includes ${CMAKE_INSTALL_LIBDIR}/yoxi/include)
target_include_directories(yoxi_installed INTERFACE
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
  $<INSTALL_INTERFACE:${private_includes}>)
target_compile_features(yoxi_installed INTERFACE cxx_std_20)
# A library built with the sanitizers needs their run-time in every program that links it.
set(YOXI_PC_LINK_OPTIONS "")
if(YOXI_SANITIZE)
  target_link_options(yoxi_installed INTERFACE -fsanitize=address,undefined)
  set(YOXI_PC_LINK_OPTIONS "-fsanitize=address,undefined")
endif()

install(TARGETS yoxi_installed EXPORT yoxiTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        COMPONENT library)
install(DIRECTORY include/yoxi DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT library)
foreach(dir door platform)
  install(DIRECTORY ${dir} DESTINATION ${private_includes} COMPONENT library
          FILES_MATCHING PATTERN "*.h")
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/generated/platform/version.h
        DESTINATION ${private_includes}/platform COMPONENT library)

install(EXPORT yoxiTargets NAMESPACE yoxi:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/yoxi
        COMPONENT library)
configure_file(cmake/yoxiConfig.cmake.in ${CMAKE_BINARY_DIR}/yoxiConfig.cmake @ONLY)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/yoxiConfigVersion.cmake
                                 VERSION ${YOXI_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/yoxiConfig.cmake ${CMAKE_BINARY_DIR}/yoxiConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/yoxi COMPONENT library)

# yoxi.pc finds its prefix from where it lies, so cmake --install --prefix may put it
# anywhere; the library is static, so ncursesw comes with it on every link.
set(YOXI_PC_UP "..")
string(REPLACE "/" ";" libdir_parts "${CMAKE_INSTALL_LIBDIR}")
foreach(part ${libdir_parts})
  string(APPEND YOXI_PC_UP "/..")
endforeach()
set(YOXI_PC_LIBS "")
foreach(lib ${CURSES_LIBRARIES})
  get_filename_component(name ${lib} NAME_WE)
  string(REGEX REPLACE "^lib" "" name ${name})
  string(APPEND YOXI_PC_LIBS " -l${name}")
endforeach()
string(APPEND YOXI_PC_LIBS " ${YOXI_PC_LINK_OPTIONS}")
string(STRIP "${YOXI_PC_LIBS}" YOXI_PC_LIBS)
configure_file(cmake/yoxi.pc.in ${CMAKE_BINARY_DIR}/yoxi.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/yoxi.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT library)

install(TARGETS zeb yoxi-show RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT doors)
install(FILES man/zeb.1 man/yoxi-show.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT doors)
