# Writes OUTPUT, a C++ source holding each of INPUTS (a ;-list of track
# files) as a raw string literal, so the game never reads its tracks from the
# working directory. Run at build time: cmake -DOUTPUT=... -DINPUTS=... -P
set(delimiter "gravcart_track")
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
"// Generated from content/tracks/data/ by EmbedTracks.cmake; edit the data files instead.
#include \"content/tracks/EmbeddedTracks.h\"

namespace content::tracks {

const std::vector<content::EmbeddedFile>& EmbeddedTrackFiles() {
    static const std::vector<content::EmbeddedFile> files{
${entries}    };
    return files;
}

}  // namespace content::tracks
")
