# cmake -DFILES=<list file> -DFOLDERS=<list file> -DSTAMP=<file> -P CheckRelativeIncludes.cmake
# Refuses an include written as a relative path that leaves the library: a quoted
# include holding ".." is resolved from the including file's folder and must stay
# below one of the library's folders. Headers of other libraries are included from
# their include roots ("app/views/...", "core/..."), which the library sees only if
# it links them; a relative path would reach them behind the link's back.
file(STRINGS ${FILES} files)
file(STRINGS ${FOLDERS} folders)
set(refused)
foreach(file ${files})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\\.\\.")
  get_filename_component(dir ${file} DIRECTORY)
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" path "${line}")
    cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE resolved)
    set(inside FALSE)
    foreach(folder ${folders})
      cmake_path(IS_PREFIX folder ${resolved} NORMALIZE prefix)
      if(prefix)
        set(inside TRUE)
      endif()
    endforeach()
    if(NOT inside)
      string(APPEND refused "\n  ${file}: \"${path}\" leaves its library by a relative path")
    endif()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "Include another library's header from its include root:${refused}")
endif()
file(TOUCH ${STAMP})
