# Script (cmake -P): writes an assembler table of every file directly inside FOLDER, each blob
# pulled in by .incbin, plus the name / data / size index under the symbol SYMBOL (an
# EmbeddedTable, platform/resources/resource_table.h). OUTPUT is rewritten only when the folder's
# names or contents changed, so an unchanged art set costs no assembling and no relinking.
# Usage: cmake -DFOLDER=dir -DOUTPUT=table.s -DSYMBOL=name -P embed_folder.cmake
foreach(required FOLDER OUTPUT SYMBOL)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "embed_folder.cmake: ${required} is not set")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${FOLDER}")
  message(FATAL_ERROR "The art folder ${FOLDER} does not exist")
endif()

# A string literal of the assembler (backslash and double quote escaped).
function(asm_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

file(GLOB entries LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*")
list(SORT entries)
set(files)
foreach(name IN LISTS entries)
  if(NOT IS_DIRECTORY "${FOLDER}/${name}")
    list(APPEND files "${name}")
  endif()
endforeach()

set(blobs "")
set(names "")
set(index "")
set(n 0)
foreach(name IN LISTS files)
  set(path "${FOLDER}/${name}")
  # The hash makes the table text change with the contents: the assembler does not track .incbin.
  file(MD5 "${path}" hash)
  asm_string(quoted_path "${path}")
  asm_string(quoted_name "${name}")
  string(APPEND blobs "  .balign 16\n${SYMBOL}_data${n}:  /* md5 ${hash} */\n  .incbin ${quoted_path}\n${SYMBOL}_end${n}:\n")
  string(APPEND names "${SYMBOL}_name${n}:\n  .asciz ${quoted_name}\n")
  string(APPEND index "  .quad ${SYMBOL}_name${n}, ${SYMBOL}_data${n}, ${SYMBOL}_end${n} - ${SYMBOL}_data${n}\n")
  math(EXPR n "${n} + 1")
endforeach()

set(text "/* Generated from ${FOLDER}: ${n} files. Do not edit. */
  .section .rodata.${SYMBOL}_blobs,\"a\",%progbits
${blobs}
  .section .rodata.${SYMBOL}_names,\"a\",%progbits
${names}
  .section .data.rel.ro.${SYMBOL},\"aw\",%progbits
  .balign 8
${SYMBOL}_entries:
${index}
  .globl ${SYMBOL}
  .type ${SYMBOL}, %object
  .size ${SYMBOL}, 16
${SYMBOL}:
  .quad ${SYMBOL}_entries, ${n}
  .section .note.GNU-stack,\"\",%progbits
")

set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}.part" "${text}")
  file(RENAME "${OUTPUT}.part" "${OUTPUT}")
endif()
