/*
 * Maps a table kind to its class row, a model to its recipe or kind, and builds the filled table.
 * FindMediaTableKind takes the first row that lists the model for the given user;
 * CreateMediaTableFor passes that kind to CreateMediaTable, or returns null when no row matches.
 */
#include "backend/contone/media/media_tables.h"

#include <algorithm>
#include <utility>

namespace {

bool Holds(std::span<const int> models, int modelID) {
    return std::find(models.begin(), models.end(), modelID) != models.end();
}

// Turns the runtime kind into a template argument: the fold calls make once per index, and only
// the call whose K equals kind builds a table. A kind outside the sequence gives null.
template <std::size_t... I>
std::unique_ptr<CEpsonMediaType2> Create(MediaTableKind kind, std::string_view folder, int modelID,
                                         std::string_view printerName, std::index_sequence<I...>) {
    std::unique_ptr<CEpsonMediaType2> table;
    const auto make = [&]<std::size_t K>() {
        if (static_cast<std::size_t>(kind) != K) return;
        auto t =
            std::make_unique<CEpsonMediaTable<static_cast<MediaTableKind>(K)>>(folder, modelID, printerName);
        // Has to run on the concrete type, as the base class has no InitMediaTypes.
        t->InitMediaTypes();
        table = std::move(t);
    };
    (make.template operator()<I>(), ...);
    return table;
}

}  // namespace

const MediaTableClassRow& MediaTableClassRowOf(MediaTableKind kind) {
    return MediaTableClassRows()[static_cast<std::size_t>(kind)];
}

// A recipe that names the model wins over one with an empty model list, whatever their order.
const MediaRecipe& SelectMediaRecipe(const MediaTableClassRow& row, int modelID) {
    for (const MediaRecipe& recipe : row.recipes)
        if (Holds(recipe.models, modelID)) return recipe;
    for (const MediaRecipe& recipe : row.recipes)
        if (recipe.models.empty()) return recipe;
    return row.recipes.front();
}

std::optional<MediaTableKind> FindMediaTableKind(int modelID, MediaTableUser user) {
    for (const MediaTableClassRow& row : MediaTableClassRows()) {
        const auto models = user == MediaTableUser::kJob ? row.jobModels : row.exportModels;
        if (Holds(models, modelID)) return row.kind;
    }
    return std::nullopt;
}

std::unique_ptr<CEpsonMediaType2> CreateMediaTable(MediaTableKind kind, std::string_view pluginFolder,
                                                   int modelID, std::string_view printerName) {
    constexpr auto kKinds = static_cast<std::size_t>(MediaTableKind::kCount);
    return Create(kind, pluginFolder, modelID, printerName, std::make_index_sequence<kKinds>{});
}

std::unique_ptr<CEpsonMediaType2> CreateMediaTableFor(MediaTableUser user, std::string_view pluginFolder,
                                                      int modelID, std::string_view printerName) {
    const auto kind = FindMediaTableKind(modelID, user);
    return kind ? CreateMediaTable(*kind, pluginFolder, modelID, printerName) : nullptr;
}
