# SPDX-License-Identifier: MIT
# What `cmake --install` puts where: the two programs and their date reader, their manual pages, the desktop entry, the
# AppStream metainfo, the icon, the file managers' actions and the shell completions. Tests and
# benchmarks stay in the build tree. The Debian package (cmake/Package.cmake) installs the same.
include(GNUInstallDirs)

# The desktop entry, the metainfo and the window's desktop file name share this id.
set(VESK_APP_ID io.github.vesknebrik.veskrename)
set(VESK_RESOURCES ${PROJECT_SOURCE_DIR}/src/resources)
set(VESK_GENERATED ${PROJECT_BINARY_DIR}/generated)

install(TARGETS veskrename veskrename-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The process in which both read the dates inside photos and videos; they find it from their
# own folder.
install(TARGETS veskrename-readdates RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/veskrename)

# Desktop entry, metainfo and icon at every rendered size.
install(FILES ${VESK_RESOURCES}/${VESK_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${VESK_RESOURCES}/${VESK_APP_ID}.metainfo.xml.in
    ${VESK_GENERATED}/${VESK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${VESK_GENERATED}/${VESK_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(VESK_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${VESK_RESOURCES}/veskrename.svg DESTINATION ${VESK_ICON_DIR}/scalable/apps)
file(GLOB VESK_ICON_PNGS ${VESK_RESOURCES}/icons/veskrename-*.png)
foreach(png ${VESK_ICON_PNGS})
    string(REGEX REPLACE ".*veskrename-([0-9]+)\\.png$" "\\1" size ${png})
    install(FILES ${png} DESTINATION ${VESK_ICON_DIR}/${size}x${size}/apps RENAME veskrename.png)
endforeach()

# "用批量重命名软件重命名" in the context menus of Dolphin and Nemo.
install(FILES ${VESK_RESOURCES}/filemanagers/veskrename.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/kio/servicemenus)
install(FILES ${VESK_RESOURCES}/filemanagers/veskrename.nemo_action
    DESTINATION ${CMAKE_INSTALL_DATADIR}/nemo/actions)

# Completions for veskrename-cli, where each shell looks. Debian's zsh reads the completions of
# packages from vendor-completions and those of local installs from site-functions; the package
# takes the first (component debian), `cmake --install` the second.
set(VESK_COMPLETIONS ${VESK_RESOURCES}/completions)
install(FILES ${VESK_COMPLETIONS}/veskrename-cli.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME veskrename-cli)
install(FILES ${VESK_COMPLETIONS}/veskrename-cli.fish
    DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
install(FILES ${VESK_COMPLETIONS}/_veskrename-cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions COMPONENT zsh-site-functions)
install(FILES ${VESK_COMPLETIONS}/_veskrename-cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions COMPONENT debian EXCLUDE_FROM_ALL)

# Manual pages, made from each program's --help (which works without a display) and a small
# include file with what --help does not hold, so they cannot drift from the programs.
find_program(VESK_HELP2MAN help2man)
find_program(VESK_GZIP gzip)
set(VESK_MAN_PAGES OFF)
if(VESK_HELP2MAN AND VESK_GZIP)
    set(VESK_MAN_PAGES ON)
    set(VESK_MAN_DIR ${VESK_GENERATED}/man)
    file(MAKE_DIRECTORY ${VESK_MAN_DIR})
    set(VESK_MAN_NAME_veskrename "batch file renamer with preview and undo")
    set(VESK_MAN_NAME_veskrename-cli "rename many files at once, from scripts and terminals")
    set(VESK_MAN_GZ)
    foreach(program veskrename veskrename-cli)
        set(page ${VESK_MAN_DIR}/${program}.1)
        set(include ${VESK_RESOURCES}/man/${program}.h2m)
        add_custom_command(OUTPUT ${page}.gz
            COMMAND ${VESK_HELP2MAN} --no-info --locale=C.UTF-8 --name=${VESK_MAN_NAME_${program}}
                --include=${include} --output=${page} $<TARGET_FILE:${program}>
            COMMAND ${VESK_GZIP} -9 -n -f -k ${page}
            DEPENDS ${program} ${include}
            COMMENT "Making the manual page ${program}(1)"
            VERBATIM)
        list(APPEND VESK_MAN_GZ ${page}.gz)
    endforeach()
    add_custom_target(manpages ALL DEPENDS ${VESK_MAN_GZ})
    install(FILES ${VESK_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    message(WARNING "help2man or gzip not found: the manual pages are not made or installed "
        "(Debian: apt install help2man)")
endif()
