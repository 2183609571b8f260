# Writes the site's service worker (cmake -P): the template with the site's files and the
# hash of each filled in, so that any change to a file makes a new worker, which browsers
# take as a new version.
# The packed files under PACKED_FOLDER (NAME.gzip) are of the set, their plain ones kept lazily.
#   -DSITE=folder -DTEMPLATE=web/sw.js -DFILES=a,b -DLAZY_FILES=c [-DPACKED_FOLDER=game] -P ServiceWorker.cmake

function(hash_list out names)
  string(REPLACE "," ";" names "${names}")
  set(entries)
  foreach(name IN LISTS names)
    if(NOT EXISTS ${SITE}/${name})
      message(FATAL_ERROR "The site has no ${name}")
    endif()
    file(SHA256 ${SITE}/${name} hash)
    string(SUBSTRING ${hash} 0 16 hash)
    list(APPEND entries "\n  '${name}': '${hash}'")
  endforeach()
  list(JOIN entries "," text)
  set(${out} "{${text}\n}" PARENT_SCOPE)
endfunction()

if(PACKED_FOLDER)
  file(GLOB_RECURSE packed LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/${PACKED_FOLDER}/*.gzip)
  list(SORT packed)
  foreach(name IN LISTS packed)
    string(REGEX REPLACE "\\.gzip$" "" plain ${name})
    string(APPEND FILES ",${name}")
    string(APPEND LAZY_FILES ",${plain}")
  endforeach()
endif()
hash_list(SITE_FILES "${FILES}")
hash_list(LAZY_FILES "${LAZY_FILES}")
configure_file(${TEMPLATE} ${SITE}/sw.js.new @ONLY)
file(RENAME ${SITE}/sw.js.new ${SITE}/sw.js)
