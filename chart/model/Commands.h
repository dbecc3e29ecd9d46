// The chart component's command functions, exported by KV553GRF.dll under these names (rows 30
// to 36 under their stdcall-decorated names), and its description for DLL_bCommande.
#pragma once

#include <cstdint>

#include "framework/Component.h"
#include "framework/HostRecords.h"
#include "platform/Export.h"

// Declares one command with the signature the command table stores. C linkage keeps C++ name
// mangling off the exported name, and the calling convention must agree with the definition, which
// repeats it.
#define KV_CHART_COMMAND(name) extern "C" KV_EXPORT std::int32_t KV_STDCALL name(_stKRPARAM* param)

// The declarations follow the row order of kChartCommands, which makes a missing one easy to spot.
KV_CHART_COMMAND(GRAPH_bGrCree);
KV_CHART_COMMAND(GRAPH_bGrType);
KV_CHART_COMMAND(GRAPH_bGrTitre);
KV_CHART_COMMAND(GRAPH_bGrDestinationChamp);
KV_CHART_COMMAND(GRAPH_bGrDestinationFenetre);
KV_CHART_COMMAND(GRAPH_bGrDestinationFichier);
KV_CHART_COMMAND(GRAPH_bGrAjouteDonnee);
KV_CHART_COMMAND(GRAPH_bGrCouleurSerie);
KV_CHART_COMMAND(GRAPH_bGrEtiquetteSerie);
KV_CHART_COMMAND(GRAPH_bGrEtiquetteCategorie);
KV_CHART_COMMAND(GRAPH_bGrLibelle);
KV_CHART_COMMAND(GRAPH_bGrLegende);
KV_CHART_COMMAND(GRAPH_bGrQuadrillage);
KV_CHART_COMMAND(GRAPH_bGrTitreAxe);
KV_CHART_COMMAND(GRAPH_bGrGraduation);
KV_CHART_COMMAND(GRAPH_bGrEspacement);
KV_CHART_COMMAND(GRAPH_bGrRelief);
KV_CHART_COMMAND(GRAPH_bGrNuageReliePoints);
KV_CHART_COMMAND(GRAPH_bGrNuageTaillePoint);
KV_CHART_COMMAND(GRAPH_bGrNuageAjouteDonneeXY);
KV_CHART_COMMAND(GRAPH_bGrSecteurAngleDepart);
KV_CHART_COMMAND(GRAPH_bGrDessine);
KV_CHART_COMMAND(GRAPH_bGrMenu);
KV_CHART_COMMAND(GRAPH_bGrOptionMenu);
// Called with only the chart's name, this deletes every series; with a number, it deletes that
// series.
KV_CHART_COMMAND(GRAPH_bGrSupprimeSerie);
KV_CHART_COMMAND(GRAPH_bGrSupprimeTout);
KV_CHART_COMMAND(GRAPH_bGrEffaceDessin);
KV_CHART_COMMAND(GRAPH_bGrFenTaille);
KV_CHART_COMMAND(GRAPH_bGrImprime);
KV_CHART_COMMAND(GRAPH_bGrSecteurExcentree);
KV_CHART_COMMAND(GRAPH_bGrCreePolice);
KV_CHART_COMMAND(GRAPH_bGrPoliceTitre);
KV_CHART_COMMAND(GRAPH_bGrPoliceTitreAxe);
KV_CHART_COMMAND(GRAPH_bGrPoliceLegende);
KV_CHART_COMMAND(GRAPH_bGrPoliceLabel);
KV_CHART_COMMAND(GRAPH_bGrOrigine);
KV_CHART_COMMAND(GRAPH_bGrExiste);
KV_CHART_COMMAND(GRAPH_bGrLissage);
KV_CHART_COMMAND(GRAPH_bGrEnregistre);

namespace kv::chart {

// These counts size the tables and are also given to the component description, so adding a
// command or constant means raising the count along with the new row.
constexpr std::uint16_t kCommandCount = 39;
constexpr std::uint16_t kConstantCount = 16;

// The bounds are repeated in the definitions, so a different size there is a compile error.
extern const _stCOMMAND kChartCommands[kCommandCount];
extern const _stCONSTANT kChartConstants[kConstantCount];
// What DLL_bCommande serves for KV553GRF.
extern const kv::Component kChartComponent;

}  // namespace kv::chart
