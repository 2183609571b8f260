# Puts the game's files into the site for the page to fetch (cmake -P): each as it is and packed
# beside it as NAME.gzip (gzip -9n: the same bytes every build), which the page unpacks with the
# browser's own gzip. Writes the list the program is linked with (LIST, a script run before the
# program's own): the files the first frames need, then the rest, each with its packed size.
#   -DASSETS=folder -DSITE=folder -DGZIP=gzip -DLIST=file.js "-DFIRST=a;b" -P PackGameFiles.cmake

cmake_minimum_required(VERSION 3.21)

set(names)
foreach(folder images sounds data fonts)
  file(GLOB found LIST_DIRECTORIES false RELATIVE ${ASSETS} ${ASSETS}/${folder}/*)
  list(SORT found)
  list(APPEND names ${found})
endforeach()
foreach(name IN LISTS FIRST)
  if(NOT name IN_LIST names)
    message(FATAL_ERROR "No game file ${name} to send first")
  endif()
endforeach()

file(REMOVE_RECURSE ${SITE}/game)
set(first)
set(late)
foreach(name IN LISTS names)
  get_filename_component(folder ${SITE}/game/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${ASSETS}/${name} ${SITE}/game/${name})
  execute_process(COMMAND ${GZIP} -9 -n -c ${ASSETS}/${name} OUTPUT_FILE ${SITE}/game/${name}.gzip RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not pack ${name}: ${failed}")
  endif()
  file(SIZE ${SITE}/game/${name}.gzip packed)
  if(name IN_LIST FIRST)
    list(APPEND first "['${name}', ${packed}]")
  else()
    list(APPEND late "['${name}', ${packed}]")
  endif()
endforeach()
list(JOIN first ", " first)
list(JOIN late ", " late)
file(WRITE ${LIST}.new "// Written by the build: the game's files under game/, [name, packed bytes], the first frames' first.\n"
  "Module['orvantaGameFiles'] = { first: [${first}], late: [${late}] };\n")
file(RENAME ${LIST}.new ${LIST})
