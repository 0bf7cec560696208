# Copies the built database into the stage only when the stage has none.
if(EXISTS "${DST}")
  return()
endif()
get_filename_component(dir "${DST}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(COPY_FILE "${SRC}" "${DST}.part")
file(RENAME "${DST}.part" "${DST}")
message(STATUS "Installed database staged at ${DST}")
