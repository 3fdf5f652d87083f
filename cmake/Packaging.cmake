# The Debian package: `cpack -G DEB` in a Release build configured with
# CMAKE_INSTALL_PREFIX=/usr (scripts/package does both and checks the result).
# It holds what `cmake --install` installs, plus the manual page and the
# files Debian asks of every package (copyright, changelog).

include(GNUInstallDirs)
# Folders the install creates are rwxr-xr-x whatever the umask, as Debian wants.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(TAVRON_MAINTAINER "Tavron maintainers <maintainers@users.noreply.c-seed-357090f5.example>")
# What the program loads at run time that no library link shows: Qt's own
# Russian texts of the standard dialog buttons; the windows' font, Liberation
# 2 (fonts-liberation from Debian 13 on, fonts-liberation2 before, where
# fonts-liberation is still version 1); and DejaVu for the dialogs' default
# sans-serif (with Liberation alone, fontconfig answers sans-serif with
# Liberation Mono). Qt's X11 platform plugin ships in libqt6gui6, which the
# link to Qt Gui already brings in; the window icon is built in as PNGs, which
# Qt Gui draws itself.
set(TAVRON_DEB_RUNTIME_DEPENDS
    "qt6-translations-l10n, fonts-liberation (>= 1:2) | fonts-liberation2, fonts-dejavu-core")

# A package is built on each Debian release, against that release's
# libraries (Debian 13 renamed some, libqt6core6t64): its version says which,
# 1.0~deb12 or 1.0~deb13, and sorts below the plain version and the later
# release's, so that an upgrade of the system upgrades the package too.
set(TAVRON_DEB_VERSION ${PROJECT_VERSION})
if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release _os_id REGEX "^ID=")
    file(STRINGS /etc/os-release _os_version REGEX "^VERSION_ID=")
    string(REGEX REPLACE "^VERSION_ID=\"?([0-9]+).*" "\\1" _os_version "${_os_version}")
    if(_os_id STREQUAL "ID=debian" AND _os_version MATCHES "^[0-9]+$")
        set(TAVRON_DEB_VERSION ${PROJECT_VERSION}~deb${_os_version})
    endif()
endif()

# Debian keeps manual pages and changelogs compressed, without a time stamp
# in the gzip header so that two builds give the same bytes.
find_program(TAVRON_GZIP gzip)
set(_pkg_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_pkg_dir})

# A native package's changelog: one entry, dated with this version's release.
set(_pkg_date "Tue, 22 Dec 2026 12:00:00 +0000")
# Written beside and copied only when the text changed, so nothing rebuilds.
file(WRITE ${_pkg_dir}/changelog.new
"tavron (${TAVRON_DEB_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${TAVRON_MAINTAINER}  ${_pkg_date}
")
configure_file(${_pkg_dir}/changelog.new ${_pkg_dir}/changelog COPYONLY)
file(WRITE ${_pkg_dir}/copyright.new
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: tavron

Files: *
Copyright: 2026 ${TAVRON_MAINTAINER}
License: all-rights-reserved
 The project has not chosen a licence yet; no licence is granted.
")
configure_file(${_pkg_dir}/copyright.new ${_pkg_dir}/copyright COPYONLY)

# The manual page carries the project's version.
configure_file(${PROJECT_SOURCE_DIR}/data/tavron.1 ${_pkg_dir}/tavron.1 @ONLY)
if(TAVRON_GZIP)
    add_custom_command(OUTPUT ${_pkg_dir}/tavron.1.gz ${_pkg_dir}/changelog.gz
        COMMAND ${TAVRON_GZIP} -9nc ${_pkg_dir}/tavron.1 > ${_pkg_dir}/tavron.1.gz
        COMMAND ${TAVRON_GZIP} -9nc ${_pkg_dir}/changelog > ${_pkg_dir}/changelog.gz
        DEPENDS ${_pkg_dir}/tavron.1 ${_pkg_dir}/changelog
        VERBATIM)
    add_custom_target(tavron_package_files ALL DEPENDS ${_pkg_dir}/tavron.1.gz ${_pkg_dir}/changelog.gz)
    install(FILES ${_pkg_dir}/tavron.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${_pkg_dir}/changelog.gz ${_pkg_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
    install(FILES ${_pkg_dir}/tavron.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Summary and description come from the README: the summary from its title
# ("Таврон — an explorer of ..."), the description from the text before the
# first picture or section, markdown taken out and lines wrapped for dpkg
# (a list item's lines start with a blank, so that dpkg shows them as set).
file(READ ${PROJECT_SOURCE_DIR}/README.md _readme)
# A semicolon would split CMake's lists: it travels as a control character.
string(ASCII 1 _semicolon)
string(REPLACE ";" "${_semicolon}" _readme "${_readme}")
string(REPLACE "\n" ";" _readme "${_readme}")
list(GET _readme 0 _title)
string(REGEX REPLACE "^# [^ ]+ +— +" "" _summary "${_title}")
string(REGEX REPLACE "^(an?|the) " "" _summary "${_summary}")
function(_pkg_wrap text first rest out)
    string(REGEX REPLACE "[`*]" "" text "${text}")
    string(REGEX REPLACE "\\[([^]]*)\\]\\([^)]*\\)" "\\1" text "${text}")
    string(REPLACE " " ";" words "${text}")
    set(lines "")
    set(line "${first}")
    set(prefix "${first}")
    foreach(w IN LISTS words)
        if(w STREQUAL "")
            continue()
        endif()
        string(LENGTH "${line} ${w}" n)
        if(line STREQUAL prefix)
            set(line "${line}${w}")
        elseif(n GREATER 76)
            string(APPEND lines "${line}\n")
            set(line "${rest}${w}")
            set(prefix "${rest}")
        else()
            set(line "${line} ${w}")
        endif()
    endforeach()
    string(APPEND lines "${line}\n")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()
# Blocks: paragraphs and list items, each gathered from its lines.
set(_desc "")
set(_block "")
set(_item FALSE)
macro(_pkg_flush)
    if(NOT _block STREQUAL "")
        if(_item)
            _pkg_wrap("${_block}" " - " "   " _w)
        else()
            _pkg_wrap("${_block}" "" "" _w)
        endif()
        string(APPEND _desc "${_w}")
    endif()
    set(_block "")
endmacro()
list(REMOVE_AT _readme 0)
foreach(_line IN LISTS _readme)
    if(_line MATCHES "^(!\\[|## )")
        break()
    endif()
    if(_line MATCHES "^- ")
        _pkg_flush()
        string(REGEX REPLACE "^- " "" _block "${_line}")
        set(_item TRUE)
    elseif(_line STREQUAL "")
        _pkg_flush()
        if(NOT _desc STREQUAL "" AND NOT _desc MATCHES "\n\n$")
            string(APPEND _desc "\n")
        endif()
        set(_item FALSE)
    else()
        if(_item AND NOT _line MATCHES "^  ")
            _pkg_flush()
            set(_item FALSE)
        endif()
        string(STRIP "${_line}" _l)
        string(APPEND _block " ${_l}")
    endif()
endforeach()
_pkg_flush()
string(STRIP "${_desc}" _desc)
string(REPLACE "${_semicolon}" ";" _desc "${_desc}")
string(REPLACE "${_semicolon}" ";" _summary "${_summary}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavron)
set(CPACK_PACKAGE_VERSION ${TAVRON_DEB_VERSION})
set(CPACK_PACKAGE_CONTACT "${TAVRON_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${_summary}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${_desc}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TAVRON_DEB_RUNTIME_DEPENDS}")
# Only when a user names the Wayland platform, or no Xwayland runs.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS qt6-wayland)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
