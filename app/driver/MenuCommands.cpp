#include "app/driver/Driver.h"
#include "core/SceneObjectNames.h"
#include "engine/GameObject.h"
#include "menus/ChatFilter.h"

namespace app {

void AddMenuCommands(Driver& d) {
    d.Add("filter", [&d](const CommandArgs& a) {
        engine::GameObject* object = d.engine().Find(Controller::SceneObjects::kGameManager);
        auto* filter = object ? object->GetComponent<ChatFilter>() : nullptr;
        if (!filter) throw CommandError("the name filter has not started");
        ChatFilter::FilterResult result = filter->FilterString(a.rest);
        return nlohmann::json{{"output", result.output}, {"dirty", result.dirty}};
    });
}

}  // namespace app
