# Installing and packaging: `cmake --install build` puts the game in bin/ and its content in
# share/triform/content (the executable looks there, relative to itself, before the source
# tree's content), with a desktop entry; `cpack -G DEB` (run in the build folder) packs the
# same under /usr as a .deb whose library dependencies dpkg-shlibdeps reads off the executable.
# TRIFORM_INSTALL_CONTENT_DIR comes from the top-level CMakeLists.txt.
install(TARGETS triform RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TRIFORM_CONTENT_DIR}/ DESTINATION ${TRIFORM_INSTALL_CONTENT_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/app/triform.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_PACKAGE_NAME triform)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "3D action game: a war machine that walks, swims and dives")
set(CPACK_PACKAGE_CONTACT "triform maintainers <maintainers@triform.invalid>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)  # the debug information stays in the build folder
# Loaded at run time, not linked: the HUD's font and the OpenGL driver SDL opens.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libgl1-mesa-dri")
include(CPack)
