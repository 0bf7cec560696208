# Copies the built database into the stage when the stage has none. A staged
# database is the learner's and is never replaced; only its text tables are
# brought up to the build's, so new or moved window texts are found.
if(EXISTS "${DST}")
  execute_process(COMMAND "${DBBUILD}" --refresh-texts "${SRC}" "${DST}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(WARNING "The texts of ${DST} could not be brought up to date; the program shows its built-in texts where rows are missing.")
  endif()
  return()
endif()
get_filename_component(dir "${DST}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(COPY_FILE "${SRC}" "${DST}.part")
file(RENAME "${DST}.part" "${DST}")
message(STATUS "Installed database staged at ${DST}")
