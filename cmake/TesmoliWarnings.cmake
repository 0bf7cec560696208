# One warning set for every target of the tree: libraries, the program, tests, tools
# and benchmarks. Warnings are errors unless TESMOLI_WERROR is switched off (a newer
# compiler may warn about code this one accepts).
option(TESMOLI_WERROR "Treat compiler warnings as errors" ON)
# Aggregates are filled by designated initializers that leave the rest at their
# defaults, so a missing field initializer is no fault here.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                    -Wcast-qual -Wformat=2)
if(TESMOLI_WERROR)
  add_compile_options(-Werror)
endif()
