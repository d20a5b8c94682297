#pragma once

#include <stdexcept>
#include <vector>

#include "content/EmbeddedFiles.h"
#include "core/Catalogue.h"

namespace content {

// Catalogue data that does not make a catalogue: the message names the
// file, the entry and the field.
class CatalogueError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The game's catalogue from the data compiled into the binary. The player's
// and the challenger's level lists are separate records with the same values
// and their own looks; the story gives the monologues, and the bosses'
// recorded races come from content/bosses/.
Controller::Catalogue LoadCatalogue();

// The same from given files ("characters.json", "levels.json",
// "materials.json", "planets.json", "tracks.json"). Throws CatalogueError.
Controller::Catalogue ParseCatalogue(const std::vector<EmbeddedFile>& files);

}  // namespace content
