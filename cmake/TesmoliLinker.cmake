# lld links the test programs, each of which holds most of the static libraries, in a
# fraction of the time the default linker takes. Where lld is not installed the default
# linker is used.
option(TESMOLI_LLD "Link with lld where it is installed" ON)
if(TESMOLI_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TESMOLI_HAVE_LLD)
  if(TESMOLI_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
