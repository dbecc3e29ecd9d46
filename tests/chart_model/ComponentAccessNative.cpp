/*
 * Reaches the chart component that is linked into the test program, with no library to load. The
 * constructor stores a local entry function and the component's instance, and requests then run
 * through that stored pointer into the framework with the chart component's description. Exported
 * commands come from a fixed table of names instead of a module's export list. Since library_
 * stays null here, the destructor has nothing to release.
 */
#include <map>

#include "ComponentAccess.h"
#include "chart/model/Commands.h"
#include "framework/Component.h"

namespace kv::chart::test {

namespace {

// Gives kv::Commande the three-parameter form of EntryFn by filling in kChartComponent. The
// calling convention has to match EntryFn, or the address could not be stored in entry_ where the
// convention is part of the type.
std::int32_t KV_STDCALL NativeEntry(std::int16_t request, std::uintptr_t value, void* block) {
    return kv::Commande(kChartComponent, request, value, block);
}

}  // namespace

ComponentAccess::ComponentAccess()
    : entry_(NativeEntry), instance_(kv::ComponentInstance(kChartComponent)) {}

ComponentAccess::~ComponentAccess() = default;

std::int32_t ComponentAccess::Commande(std::int16_t request, std::uintptr_t value,
                                       void* block) const {
    return entry_(request, value, block);
}

// The map is built on the first call and kept. Lookup is exact: "_GRAPH_bGrExiste@4" is found,
// while "GRAPH_bGrExiste" gives null although the function has that name. In 32-bit stdcall names
// the @4 counts the argument bytes, here one pointer. A new command has to be entered by hand, or
// its name gives null.
KvCommandFn ComponentAccess::Export(const std::string& name) const {
    // Natively the exports are the command functions, under the names the .def file gives them.
    static const std::map<std::string, KvCommandFn> kExports = {
        {"GRAPH_bGrCree", GRAPH_bGrCree},
        {"GRAPH_bGrType", GRAPH_bGrType},
        {"GRAPH_bGrTitre", GRAPH_bGrTitre},
        {"GRAPH_bGrDestinationChamp", GRAPH_bGrDestinationChamp},
        {"GRAPH_bGrDestinationFenetre", GRAPH_bGrDestinationFenetre},
        {"GRAPH_bGrDestinationFichier", GRAPH_bGrDestinationFichier},
        {"GRAPH_bGrAjouteDonnee", GRAPH_bGrAjouteDonnee},
        {"GRAPH_bGrCouleurSerie", GRAPH_bGrCouleurSerie},
        {"GRAPH_bGrEtiquetteSerie", GRAPH_bGrEtiquetteSerie},
        {"GRAPH_bGrEtiquetteCategorie", GRAPH_bGrEtiquetteCategorie},
        {"GRAPH_bGrLibelle", GRAPH_bGrLibelle},
        {"GRAPH_bGrLegende", GRAPH_bGrLegende},
        {"GRAPH_bGrQuadrillage", GRAPH_bGrQuadrillage},
        {"GRAPH_bGrTitreAxe", GRAPH_bGrTitreAxe},
        {"GRAPH_bGrGraduation", GRAPH_bGrGraduation},
        {"GRAPH_bGrEspacement", GRAPH_bGrEspacement},
        {"GRAPH_bGrRelief", GRAPH_bGrRelief},
        {"GRAPH_bGrNuageReliePoints", GRAPH_bGrNuageReliePoints},
        {"GRAPH_bGrNuageTaillePoint", GRAPH_bGrNuageTaillePoint},
        {"GRAPH_bGrNuageAjouteDonneeXY", GRAPH_bGrNuageAjouteDonneeXY},
        {"GRAPH_bGrSecteurAngleDepart", GRAPH_bGrSecteurAngleDepart},
        {"GRAPH_bGrDessine", GRAPH_bGrDessine},
        {"GRAPH_bGrMenu", GRAPH_bGrMenu},
        {"GRAPH_bGrOptionMenu", GRAPH_bGrOptionMenu},
        {"GRAPH_bGrSupprimeSerie", GRAPH_bGrSupprimeSerie},
        {"GRAPH_bGrSupprimeTout", GRAPH_bGrSupprimeTout},
        {"GRAPH_bGrEffaceDessin", GRAPH_bGrEffaceDessin},
        {"GRAPH_bGrFenTaille", GRAPH_bGrFenTaille},
        {"GRAPH_bGrImprime", GRAPH_bGrImprime},
        {"GRAPH_bGrSecteurExcentree", GRAPH_bGrSecteurExcentree},
        {"_GRAPH_bGrCreePolice@4", GRAPH_bGrCreePolice},
        {"_GRAPH_bGrPoliceTitre@4", GRAPH_bGrPoliceTitre},
        {"_GRAPH_bGrPoliceTitreAxe@4", GRAPH_bGrPoliceTitreAxe},
        {"_GRAPH_bGrPoliceLegende@4", GRAPH_bGrPoliceLegende},
        {"_GRAPH_bGrPoliceLabel@4", GRAPH_bGrPoliceLabel},
        {"_GRAPH_bGrOrigine@4", GRAPH_bGrOrigine},
        {"_GRAPH_bGrExiste@4", GRAPH_bGrExiste},
        {"GRAPH_bGrLissage", GRAPH_bGrLissage},
        {"GRAPH_bGrEnregistre", GRAPH_bGrEnregistre},
    };
    auto found = kExports.find(name);
    if (found != kExports.end()) return found->second;
    return nullptr;
}

}  // namespace kv::chart::test
