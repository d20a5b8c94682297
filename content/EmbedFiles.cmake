# Writes OUTPUT, a C++ source that holds each of INPUTS (a ;-list of paths)
# as a raw string literal, so the game never reads its data from the
# working directory. Run at build time: cmake -DOUTPUT=... -DINPUTS=... -P
set(delimiter "gravcart_data")
set(entries "")
foreach(input IN LISTS INPUTS)
  file(READ "${input}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${input} contains the literal delimiter )${delimiter}\"")
  endif()
  get_filename_component(name "${input}" NAME)
  string(APPEND entries "    {\"${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
file(WRITE "${OUTPUT}"
"// Generated from content/catalogue/ by EmbedFiles.cmake; edit the data files instead.
#include \"content/EmbeddedFiles.h\"

namespace content {

const std::vector<EmbeddedFile>& EmbeddedCatalogueFiles() {
    static const std::vector<EmbeddedFile> files{
${entries}    };
    return files;
}

}  // namespace content
")
