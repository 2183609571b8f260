# Writes FILE.br (brotli -q 11) and FILE.gz (gzip -9n: no name and no time inside, so every build
# gives the same bytes) beside each compressible file of the built site, for a server to send to
# the clients that take them (cmake -P). A copy is made again only when its file is newer, and a
# copy whose file is gone is removed. Each copy is written under a temporary name and renamed,
# so a copy that stands is whole, and never older than its file.
#   -DSITE=folder [-DBROTLI=brotli] [-DGZIP=gzip] -P CompressSite.cmake

if(NOT IS_DIRECTORY "${SITE}")
  message(FATAL_ERROR "No site folder ${SITE}")
endif()
if(NOT BROTLI)
  set(BROTLI brotli)
endif()
if(NOT GZIP)
  set(GZIP gzip)
endif()

set(COMPRESSIBLE html js css wasm data json webmanifest svg)
list(TRANSFORM COMPRESSIBLE PREPEND "${SITE}/*." OUTPUT_VARIABLE patterns)
file(GLOB_RECURSE files LIST_DIRECTORIES false ${patterns})

function(compress file suffix)
  set(copy "${file}${suffix}")
  if(EXISTS "${copy}" AND NOT "${file}" IS_NEWER_THAN "${copy}")
    return()
  endif()
  execute_process(COMMAND ${ARGN} "${file}" OUTPUT_FILE "${copy}.part" RESULT_VARIABLE failed)
  if(failed)
    file(REMOVE "${copy}.part")
    message(FATAL_ERROR "${ARGV2} could not compress ${file}: ${failed}")
  endif()
  file(RENAME "${copy}.part" "${copy}")
endfunction()

foreach(file IN LISTS files)
  compress("${file}" .br ${BROTLI} -q 11 -c)
  compress("${file}" .gz ${GZIP} -9 -n -c)
endforeach()

file(GLOB_RECURSE copies LIST_DIRECTORIES false "${SITE}/*.br" "${SITE}/*.gz")
foreach(copy IN LISTS copies)
  string(REGEX REPLACE "\\.(br|gz)$" "" file "${copy}")
  if(NOT EXISTS "${file}")
    file(REMOVE "${copy}")
  endif()
endforeach()
