# cmake -DNM=nm -DMODULE=libsandart_frontend.so -DOUT=file -P frontend-symbols.cmake
# Writes the linker's dynamic list of what the executable exports to the frontend module: the
# symbols the module lacks, and the inline and template ones it has a copy of, so that the
# module uses the executable's (one static of an inline function per process, not two).
execute_process(COMMAND ${NM} -D ${MODULE} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${table}")
set(list "{\n")
foreach(line ${lines})
  if(line MATCHES "^[0-9a-f ]* ([UWVu]) ([^@ ]+)")
    string(APPEND list "  ${CMAKE_MATCH_2};\n")
  endif()
endforeach()
string(APPEND list "};\n")
file(WRITE ${OUT}.new "${list}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
