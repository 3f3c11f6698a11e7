# The installed layout of a Linux desktop application and its Debian package:
#   bin/quoravex
#   share/quoravex/                  the resources, the sample's term files and catalogue
#                                    (preferences-v6.json), the sample datasets (datasets/)
#   share/applications/<id>.desktop  the launcher's entry, also the opener of x-qrx links
#   share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/<size>/apps/<id>.png and scalable/apps/<id>.svg
#   share/man/man1/quoravex.1.gz, share/doc/quoravex/ (copyright, changelog)
# The program finds share/quoravex/ from its own path (../share/quoravex).
# `cmake --install <build> --prefix P` installs it; `cpack -G DEB` in the build folder
# makes quoravex_<version>_<architecture>.deb.
include(GNUInstallDirs)

set(QRX_APPLICATION_ID org.quoravex.Quoravex)
set(qrx_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(qrx_packaged ${PROJECT_BINARY_DIR}/packaging)
set(qrx_share ${CMAKE_INSTALL_DATADIR}/quoravex)

install(TARGETS quoravex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Resources are data: read-only for everyone, never executable.
set(qrx_data_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(qrx_folder_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                           WORLD_EXECUTE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${qrx_share}
        FILE_PERMISSIONS ${qrx_data_permissions} DIRECTORY_PERMISSIONS ${qrx_folder_permissions})

# The sample datasets: the release build's (medium phantom), else the tests' small phantom.
# Their term files go over the project's and their catalogue becomes the installation's
# configuration. The datasets are installed in the disk layout (each manifest named
# "manifest.xml"), from which a dataset missing from the user's data folder is installed.
if(QRX_SAMPLE_DATA)
  set(qrx_sample ${QRX_SAMPLE_DIR})
else()
  set(qrx_sample ${QRX_PHANTOM_DIR})
endif()
install(DIRECTORY ${qrx_sample}/resources/ DESTINATION ${qrx_share}
        FILE_PERMISSIONS ${qrx_data_permissions} DIRECTORY_PERMISSIONS ${qrx_folder_permissions})
install(FILES ${qrx_sample}/config/deployment-preferences.json DESTINATION ${qrx_share}
        RENAME preferences-v6.json PERMISSIONS ${qrx_data_permissions})
install(DIRECTORY ${qrx_sample}/datasets/ DESTINATION ${qrx_share}/datasets
        FILE_PERMISSIONS ${qrx_data_permissions} DIRECTORY_PERMISSIONS ${qrx_folder_permissions}
        PATTERN manifest.jwt EXCLUDE)
install(CODE "
  file(GLOB manifests \"${qrx_sample}/datasets/*/manifest.jwt\")
  foreach(manifest IN LISTS manifests)
    get_filename_component(folder \"\${manifest}\" DIRECTORY)
    get_filename_component(dataset \"\${folder}\" NAME)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${qrx_share}/datasets/\${dataset}\" TYPE FILE
         RENAME manifest.xml PERMISSIONS ${qrx_data_permissions} FILES \"\${manifest}\")
  endforeach()")

# The icons: the sizes of the hicolor theme, drawn from the scalable one.
find_program(QRX_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(QRX_GZIP gzip REQUIRED)
set(qrx_icon ${qrx_packaging}/${QRX_APPLICATION_ID}.svg)
set(qrx_generated)
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${qrx_packaged}/icons/${size}x${size}/${QRX_APPLICATION_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${qrx_packaged}/icons/${size}x${size}
    COMMAND ${QRX_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${qrx_icon}
    DEPENDS ${qrx_icon}
    VERBATIM)
  list(APPEND qrx_generated ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${qrx_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page and the Debian changelog, compressed as Debian wants them (no name or
# time stamp in the archive, so that builds are reproducible).
configure_file(${qrx_packaging}/quoravex.1 ${qrx_packaged}/quoravex.1 @ONLY)
configure_file(${qrx_packaging}/debian/changelog.in ${qrx_packaged}/changelog @ONLY)
foreach(name quoravex.1 changelog)
  add_custom_command(OUTPUT ${qrx_packaged}/${name}.gz
    COMMAND ${QRX_GZIP} -9 -n -f -k ${qrx_packaged}/${name}
    DEPENDS ${qrx_packaged}/${name}
    VERBATIM)
  list(APPEND qrx_generated ${qrx_packaged}/${name}.gz)
endforeach()
add_custom_target(qrx_packaging ALL DEPENDS ${qrx_generated})
install(FILES ${qrx_packaged}/quoravex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${qrx_packaging}/debian/copyright ${qrx_packaged}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quoravex)

configure_file(${qrx_packaging}/${QRX_APPLICATION_ID}.metainfo.xml.in
               ${qrx_packaged}/${QRX_APPLICATION_ID}.metainfo.xml @ONLY)
install(FILES ${qrx_packaged}/${QRX_APPLICATION_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The desktop entry starts the installed program by its full path, known only when
# installing (`--prefix`); then the desktop's database of link openers is updated, when
# installing straight into the prefix (a package does that in its postinst).
install(CODE "
  set(QRX_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quoravex\")
  string(MD5 prefix_key \"\${CMAKE_INSTALL_PREFIX}\")
  set(entry_folder \"${qrx_packaged}/entries/\${prefix_key}\")
  configure_file(\"${qrx_packaging}/${QRX_APPLICATION_ID}.desktop.in\"
                 \"\${entry_folder}/${QRX_APPLICATION_ID}.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
       FILES \"\${entry_folder}/${QRX_APPLICATION_ID}.desktop\")
  file(REMOVE_RECURSE \"\${entry_folder}\")
  find_program(update_desktop_database update-desktop-database)
  if(update_desktop_database AND \"\$ENV{DESTDIR}\" STREQUAL \"\")
    execute_process(COMMAND \${update_desktop_database} -q
                            \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
  endif()")

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quoravex)
set(CPACK_PACKAGE_VENDOR Nolvane)
set(CPACK_PACKAGE_CONTACT "Quoravex developers <developers@quoravex.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "study human anatomy in three dimensions")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Quoravex opens anatomical datasets and draws the body from its colour and label\n"
  "volumes and the meshes and splines of its labelled structures. Structures are\n"
  "hidden, coloured and highlighted, section planes cut the body and show their\n"
  "cross-sections. Prepared dissections, pins, an anatomy-term database in several\n"
  "languages, lessons, bookmarks and views shared as links complete it.\n"
  "The package holds sample datasets to start with.")
# Installed under DESTDIR with the final prefix, so that the desktop entry names /usr/bin.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.quoravex.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-mime makes the program the opener of x-qrx links.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${qrx_packaging}/debian/postinst ${qrx_packaging}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
