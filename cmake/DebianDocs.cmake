# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged package tree (CPACK_PRE_BUILD_SCRIPTS): adds the
# files Debian keeps in /usr/share/doc/keepwire and the lintian overrides,
# compresses them and the manual pages with gzip -9n, and strips the program
# of the sections dh_strip takes out too.

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(dir_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(gzip_into source target)
  execute_process(COMMAND gzip -9nc "${source}" OUTPUT_FILE "${target}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${source} failed")
  endif()
  file(CHMOD "${target}" PERMISSIONS ${file_mode})
endfunction()

file(MAKE_DIRECTORY "${doc}")
file(CHMOD "${root}/share/doc" "${doc}" PERMISSIONS ${dir_mode})
file(COPY_FILE "${CPACK_KEEPWIRE_COPYRIGHT}" "${doc}/copyright")
file(CHMOD "${doc}/copyright" PERMISSIONS ${file_mode})
gzip_into("${CPACK_KEEPWIRE_DEBIAN_CHANGELOG}" "${doc}/changelog.Debian.gz")

# The upstream changelog is the AppStream entry's list of releases.
find_program(APPSTREAMCLI appstreamcli)
if(NOT APPSTREAMCLI)
  message(FATAL_ERROR "appstreamcli is missing (Debian package appstream): it writes the changelog")
endif()
set(news "${CPACK_TOPLEVEL_DIRECTORY}/changelog")
execute_process(COMMAND "${APPSTREAMCLI}" metainfo-to-news --format text "${CPACK_KEEPWIRE_METAINFO}" "${news}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "appstreamcli metainfo-to-news failed")
endif()
gzip_into("${news}" "${doc}/changelog.gz")

file(GLOB_RECURSE manuals "${root}/share/man/*")
foreach(manual IN LISTS manuals)
  if(NOT manual MATCHES "\\.gz$")
    gzip_into("${manual}" "${manual}.gz")
    file(REMOVE "${manual}")
  endif()
endforeach()

set(overrides "${root}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(CHMOD "${root}/share/lintian" "${overrides}" PERMISSIONS ${dir_mode})
file(COPY_FILE "${CPACK_KEEPWIRE_LINTIAN_OVERRIDES}" "${overrides}/${CPACK_PACKAGE_NAME}")
file(CHMOD "${overrides}/${CPACK_PACKAGE_NAME}" PERMISSIONS ${file_mode})

# As Debian strips: the program whole, the modules of what they do not export.
foreach(binary "bin/keepwire" ${CPACK_KEEPWIRE_MODULES})
  set(unneeded)
  if(NOT binary STREQUAL "bin/keepwire")
    set(unneeded --strip-unneeded)
  endif()
  execute_process(COMMAND "${CPACK_KEEPWIRE_STRIP}" --remove-section=.comment --remove-section=.note ${unneeded}
    "${root}/${binary}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip ${root}/${binary} failed")
  endif()
endforeach()
