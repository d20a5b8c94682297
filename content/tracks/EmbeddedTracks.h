#pragma once

#include <vector>

#include "content/EmbeddedFiles.h"

namespace content::tracks {

// The files of content/tracks/data/, as they were at build time, in
// file-name order.
const std::vector<content::EmbeddedFile>& EmbeddedTrackFiles();

}  // namespace content::tracks
