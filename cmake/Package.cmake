# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in the build folder gives veskrename_<version>-<revision>_<arch>.deb
# with what cmake/Install.cmake installs, plus the files a Debian package carries in
# /usr/share/doc/veskrename (component debian).
set(VESK_DEBIAN_REVISION 1)
set(VESK_DEBIAN_VERSION ${PROJECT_VERSION}-${VESK_DEBIAN_REVISION})

# The changelog's date in the form Debian wants (RFC 2822), from the release date.
execute_process(COMMAND date -u -R -d ${VESK_RELEASE_DATE}
    OUTPUT_VARIABLE VESK_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE date_status)
if(NOT date_status EQUAL 0)
    message(FATAL_ERROR "date cannot read the release date ${VESK_RELEASE_DATE}")
endif()
set(VESK_DEBIAN_DOC ${CMAKE_INSTALL_DATADIR}/doc/veskrename)
configure_file(packaging/debian/copyright.in ${VESK_GENERATED}/debian/copyright @ONLY)
configure_file(packaging/debian/changelog.in ${VESK_GENERATED}/debian/changelog.Debian @ONLY)
# gzip -n: no name or time stamp inside, so the same sources give the same package.
add_custom_command(OUTPUT ${VESK_GENERATED}/debian/changelog.Debian.gz
    COMMAND ${VESK_GZIP} -9 -n -f -k ${VESK_GENERATED}/debian/changelog.Debian
    DEPENDS ${VESK_GENERATED}/debian/changelog.Debian
    VERBATIM)
add_custom_target(debian-changelog ALL DEPENDS ${VESK_GENERATED}/debian/changelog.Debian.gz)
install(FILES ${VESK_GENERATED}/debian/copyright ${VESK_GENERATED}/debian/changelog.Debian.gz
    DESTINATION ${VESK_DEBIAN_DOC} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES packaging/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME veskrename COMPONENT debian EXCLUDE_FROM_ALL)

# One package from the default component and the debian one; zsh-site-functions is for
# `cmake --install` only.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_PACKAGE_NAME veskrename)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VESK_DEBIAN_REVISION})
set(CPACK_PACKAGE_VENDOR "VeskRename developers")
set(CPACK_PACKAGE_CONTACT ${VESK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VESK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VESK_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_VESK_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian/strip-comment.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch file renamer with preview and undo (批量重命名软件)")
set(CPACK_PACKAGE_DESCRIPTION [=[
VeskRename renames many files at once: name and extension masks with
placeholders for the old name, a counter, the date, the date a photo was
taken (photos and videos), the folder's name and character ranges;
find and replace with wildcards or regular expressions; case conversion.
Every new name is shown before anything is touched, files can swap names,
nothing is overwritten, and the last run can be undone, even after a crash.
The window's texts are Simplified Chinese; veskrename-cli does the same from
scripts and terminals.]=])

# dpkg-shlibdeps (package dpkg-dev) reads the libraries the programs link and writes the exact
# dependencies; without it the Qt 6 and exiv2 runtime packages of Debian 12 are named here. Either way
# libqt6gui6 brings the xcb and offscreen platform plugins. Beside them: a CJK font, without
# which the window's captions cannot be read, and Qt's own Chinese texts (choosers, context
# menus, message-box buttons), which the window always loads.
set(VESK_DEBIAN_EXTRA_DEPENDS
    "fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei, qt6-translations-l10n")
find_program(VESK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VESK_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS ${VESK_DEBIAN_EXTRA_DEPENDS})
else()
    string(CONCAT CPACK_DEBIAN_PACKAGE_DEPENDS
        "libavformat59, libavutil57, libblkid1 (>= 2.38), libc6 (>= 2.34), libexiv2-27 (>= 0.27.6), "
        "libgcc-s1 (>= 3.0), libheif1 (>= 1.15), libicu72 (>= 72.1), libqt6core6 (>= 6.4.0), "
        "libqt6gui6 (>= 6.1.2), libqt6widgets6 (>= 6.1.2), libstdc++6 (>= 11), "
        "${VESK_DEBIAN_EXTRA_DEPENDS}")
endif()
# Typing Chinese through fcitx5 needs its Qt 6 front end; Wayland sessions without XWayland
# need Qt's Wayland plugin; file names with emoji need a colour emoji font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fcitx5-frontend-qt6, fonts-noto-color-emoji, qt6-wayland")
include(CPack)
