# The scalar program packs the same files as the SIMD one, into the same bytes: the page loads
# the SIMD program's package for both, and the scalar copy is dropped once it has been found
# the same (cmake -P). It is there only when the scalar program was linked again.
#   -DSITE=folder -P ScalarDataPackage.cmake

set(copy ${SITE}/orvanta-scalar.data)
if(NOT EXISTS ${copy})
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SITE}/orvanta.data ${copy} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "The scalar program's data package differs from orvanta.data")
endif()
file(REMOVE ${copy})
