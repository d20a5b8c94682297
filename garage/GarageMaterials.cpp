// The paint shop: paints and rims tried on the display cart and paid for in
// ribbons.
#include <algorithm>

#include "core/GameManager.h"
#include "garage/ItemController.h"

namespace Controller {

void ItemController::ApplyMaterial(const PurchasableMaterialList& list, const std::string& id,
                                   std::optional<std::string> Configuration::*slot,
                                   engine::Material& shared) {
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const auto& material) { return material->MaterialId == id; });
    if (found == list.end()) return;
    currentConfiguration.*slot = id;
    GAMEMANAGER->CopyLook(list, id, shared);
}

void ItemController::UpdateMainBodyMaterial(const std::string& id) {
    ApplyMaterial(GAMEMANAGER->MainBodyMaterials, id, &Configuration::MainBodyMaterialId,
                  *GAMEMANAGER->PlayerMainBodyMaterial);
}

void ItemController::UpdateSecondaryBodyMaterial(const std::string& id) {
    ApplyMaterial(GAMEMANAGER->SecondaryBodyMaterials, id, &Configuration::SecondaryBodyMaterialId,
                  *GAMEMANAGER->PlayerSecondaryBodyMaterial);
}

void ItemController::UpdateRimMaterial(const std::string& id) {
    ApplyMaterial(GAMEMANAGER->RimMaterials, id, &Configuration::RimMaterialId,
                  *GAMEMANAGER->PlayerRimMaterial);
}

}  // namespace Controller
