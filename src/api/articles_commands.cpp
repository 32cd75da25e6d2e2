// Adapters for src/training/articles.h.
#include "api/args.h"
#include "training/articles.h"

namespace vaskel::api {

void registerArticlesCommands(Registry& r) {
  // {multiwayTrials?} → {figures: {name: value}}
  r.add("training.articleFigures", [](const Json& args) -> Result<Json> {
    int trials = 200000;
    if (args.is_object() && args.contains("multiwayTrials")) {
      const Json& v = args["multiwayTrials"];
      // The type test comes first, so text, 1.5 or null is refused before get is called. The
      // bounds are compared as long long because narrowing first could wrap 3000000000; anything
      // up to 2000000 then fits the int.
      if (!v.is_number_integer() || v.get<long long>() < 1000 || v.get<long long>() > 2000000)
        return argError("multiwayTrials", "un entier entre 1000 et 2000000", "an integer between 1000 and 2000000");
      trials = v.get<int>();
    }
    Json figures = Json::object();
    for (const auto& [name, value] : articleFigures(trials)) figures[name] = value;
    return Json{{"figures", figures}};
  });
}

}  // namespace vaskel::api
