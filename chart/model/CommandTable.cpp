// The command and constant tables that DLL_bCommande hands to the host, and the component's
// description. Names are code page 1252 ("\351" is e acute).
#include "chart/model/Commands.h"
#include "chart/model/Messages.h"
#include "chart/model/Registry.h"

namespace kv::chart {

namespace {

// Short names for the argument types, to keep the syntax lists below readable.
constexpr std::uint8_t N = kTypeName;
constexpr std::uint8_t T = kTypeText;
constexpr std::uint8_t I = kTypeInt32;
constexpr std::uint8_t R = kTypeReal;

// In these lists the position of a syntax is the number a command finds in param->syntax, and the
// position of a type, counted from 1, is the number passed to ArgInt, ArgReal or ArgText.
// Reordering either one changes what the command functions read.
const _stSYNTAX kCreate[] = {MakeSyntax(kTypeNone, {N, I})};
const _stSYNTAX kType[] = {MakeSyntax(kTypeNone, {N, I})};
const _stSYNTAX kTitle[] = {MakeSyntax(kTypeNone, {N, kTypeInt}), MakeSyntax(kTypeNone, {N, T}),
                            MakeSyntax(kTypeNone, {N, T, I})};
const _stSYNTAX kDestinationControl[] = {MakeSyntax(kTypeNone, {N, kTypeControl})};
const _stSYNTAX kDestinationWindow[] = {MakeSyntax(kTypeNone, {N, kTypeWindow, N})};
const _stSYNTAX kDestinationFile[] = {MakeSyntax(kTypeNone, {N, N})};
// Syntax 0 appends a value to a series; syntax 1 has a category before the value.
// GRAPH_bGrAjouteDonnee therefore reads the real from argument 3 or from argument 4.
const _stSYNTAX kAddData[] = {MakeSyntax(kTypeNone, {N, I, R}),
                              MakeSyntax(kTypeNone, {N, I, I, R})};
const _stSYNTAX kSeriesColor[] = {MakeSyntax(kTypeNone, {N, I, I})};
// Shared by the series label, category label and menu option commands, so a change here alters all
// three.
const _stSYNTAX kNumberAndText[] = {MakeSyntax(kTypeNone, {N, I, N})};
const _stSYNTAX kTwoIntegers[] = {MakeSyntax(kTypeNone, {N, I, I})};
const _stSYNTAX kOneInteger[] = {MakeSyntax(kTypeNone, {N, I})};
const _stSYNTAX kAxisTitle[] = {MakeSyntax(kTypeNone, {N, N, I})};
const _stSYNTAX kGraduate[] = {MakeSyntax(kTypeNone, {N, R}), MakeSyntax(kTypeNone, {N, R, I})};
// The optional index comes before the two reals: X and Y are arguments 3 and 4 in syntax 0, and 4
// and 5 in syntax 1.
const _stSYNTAX kScatterAdd[] = {MakeSyntax(kTypeNone, {N, I, R, R}),
                                 MakeSyntax(kTypeNone, {N, I, I, R, R})};
const _stSYNTAX kNameOnly[] = {MakeSyntax(kTypeNone, {N})};
// Also serves grDeleteSeries, where the name alone (syntax 0) deletes every series and the added
// integer (syntax 1) selects one.
const _stSYNTAX kMenu[] = {MakeSyntax(kTypeNone, {N}), MakeSyntax(kTypeNone, {N, I})};
const _stSYNTAX kWindowSize[] = {MakeSyntax(kTypeNone, {N, I, I, I, I})};
const _stSYNTAX kPrint[] = {MakeSyntax(kTypeNone, {N}), MakeSyntax(kTypeNone, {N, I, I, I, I})};
// The only lists that do not start with a name: the font commands' integers come first, so
// argument 1 cannot be used here to look up a chart.
const _stSYNTAX kCreateFont[] = {MakeSyntax(kTypeNone, {I, I, I, N}),
                                 MakeSyntax(kTypeNone, {I, I, I, N, I})};
const _stSYNTAX kOrigin[] = {MakeSyntax(kTypeNone, {N, R}), MakeSyntax(kTypeNone, {N, R, R}),
                             MakeSyntax(kTypeNone, {N, R, R, I})};
const _stSYNTAX kExist[] = {MakeSyntax(kTypeWord, {N})};
const _stSYNTAX kSave[] = {MakeSyntax(kTypeNone, {N, N}), MakeSyntax(kTypeNone, {N, N, I})};

}  // namespace

// Each row starts with the number of syntaxes in its list, which must match both the array and the
// count its function gives to HasSyntax: grAddData has 2 here and 2 in GRAPH_bGrAjouteDonnee. The
// French name comes before the English one. Too many rows for kCommandCount fail to compile, but
// too few leave zero-filled rows at the end without an error. The accents are octal because such
// an escape stops after three digits, whereas a hexadecimal one would also swallow a following
// letter such as the e in "grCr\351e".
const _stCOMMAND kChartCommands[kCommandCount] = {
    {1, kCreate, "grCr\351e", "grCreate", GRAPH_bGrCree, 0},
    {1, kType, "grType", "grType", GRAPH_bGrType, 0},
    {3, kTitle, "grTitre", "grTitle", GRAPH_bGrTitre, 0},
    {1, kDestinationControl, "grDestinationChamp", "grDestinationControl",
     GRAPH_bGrDestinationChamp, 0},
    {1, kDestinationWindow, "grDestinationFen", "grDestinationWnd", GRAPH_bGrDestinationFenetre, 0},
    {1, kDestinationFile, "grDestinationWMF", "grDestinationWMF", GRAPH_bGrDestinationFichier, 0},
    {2, kAddData, "grAjouteDonn\351e", "grAddData", GRAPH_bGrAjouteDonnee, 0},
    {1, kSeriesColor, "grCouleurS\351rie", "grSeriesColor", GRAPH_bGrCouleurSerie, 0},
    {1, kNumberAndText, "grEtiquetteS\351rie", "grSeriesLabel", GRAPH_bGrEtiquetteSerie, 0},
    {1, kNumberAndText, "grEtiquetteCat\351gorie", "grCategoryLabel", GRAPH_bGrEtiquetteCategorie,
     0},
    {1, kTwoIntegers, "grLibell\351", "grLabel", GRAPH_bGrLibelle, 0},
    {1, kOneInteger, "grL\351gende", "grLegend", GRAPH_bGrLegende, 0},
    {1, kTwoIntegers, "grQuadrillage", "grGridLines", GRAPH_bGrQuadrillage, 0},
    {1, kAxisTitle, "grTitreAxe", "grAxisTitle", GRAPH_bGrTitreAxe, 0},
    {2, kGraduate, "grGraduation", "grGraduate", GRAPH_bGrGraduation, 0},
    {1, kOneInteger, "grHistoEspacement", "grColumnSpacing", GRAPH_bGrEspacement, 0},
    {1, kOneInteger, "grRelief", "grRaised", GRAPH_bGrRelief, 0},
    {1, kOneInteger, "grNuageReliePoint", "grScatterLinkPoint", GRAPH_bGrNuageReliePoints, 0},
    {1, kOneInteger, "grNuageTaillePoint", "grScatterPointSize", GRAPH_bGrNuageTaillePoint, 0},
    {2, kScatterAdd, "grNuageAjouteDonn\351eXY", "grScatterAddDataXY", GRAPH_bGrNuageAjouteDonneeXY,
     0},
    {1, kOneInteger, "grSecteurAngleD\351part", "grPieStartAngle", GRAPH_bGrSecteurAngleDepart, 0},
    {1, kNameOnly, "grDessine", "grDraw", GRAPH_bGrDessine, 0},
    {2, kMenu, "grMenu", "grMenu", GRAPH_bGrMenu, 0},
    {1, kNumberAndText, "grOptionMenu", "grMenuOption", GRAPH_bGrOptionMenu, 0},
    {2, kMenu, "grSupprimeS\351rie", "grDeleteSeries", GRAPH_bGrSupprimeSerie, 0},
    {1, kNameOnly, "grSupprimeTout", "grDeleteAll", GRAPH_bGrSupprimeTout, 0},
    {1, kNameOnly, "grEffaceDessin", "grClearPict", GRAPH_bGrEffaceDessin, 0},
    {1, kWindowSize, "grFenTaille", "grWndSize", GRAPH_bGrFenTaille, 0},
    {2, kPrint, "grImprime", "grPrint", GRAPH_bGrImprime, 0},
    {1, kTwoIntegers, "grSecteurPartExcentr\351e", "grPiePullOut", GRAPH_bGrSecteurExcentree, 0},
    {2, kCreateFont, "grCr\351ePolice", "grCreateFont", GRAPH_bGrCreePolice, 0},
    {1, kOneInteger, "grPoliceTitre", "grTitleFont", GRAPH_bGrPoliceTitre, 0},
    {1, kOneInteger, "grPoliceTitreAxe", "grAxisTitleFont", GRAPH_bGrPoliceTitreAxe, 0},
    {1, kOneInteger, "grPoliceLegende", "grLegendFont", GRAPH_bGrPoliceLegende, 0},
    {1, kOneInteger, "grPoliceEtiquette", "grLabelFont", GRAPH_bGrPoliceLabel, 0},
    {3, kOrigin, "grOrigine", "grOrigin", GRAPH_bGrOrigine, 0},
    {1, kExist, "grExiste", "grExist", GRAPH_bGrExiste, 0},
    {1, kOneInteger, "grLissage", "grSmooth", GRAPH_bGrLissage, 0},
    {2, kSave, "grEnregistre", "grSave", GRAPH_bGrEnregistre, 0},
};

// Values repeat from one group to the next: grPie, grNone, grShowValue and grVertical are all 0. A
// number therefore has a meaning only together with the command that receives it. As with the
// commands, a missing row would be zero-filled rather than reported by the compiler.
const _stCONSTANT kChartConstants[kConstantCount] = {
    {"grSecteur", "grPie", kTypeWord, 0},
    {"grHisto", "grColumn", kTypeWord, 1},
    {"grCourbe", "grCurve", kTypeWord, 2},
    {"grSecteur3D", "grPie3D", kTypeWord, 3},
    {"grHisto3D", "grColumn3D", kTypeWord, 4},
    {"grNuage", "grScatter", kTypeWord, 5},
    {"grSans", "grNone", kTypeWord, 0},
    {"grADroite", "grAtRight", kTypeWord, 1},
    {"grAGauche", "grAtLeft", kTypeWord, 2},
    {"grEnHaut", "grAtTop", kTypeWord, 1},
    {"grEnBas", "grAtBottom", kTypeWord, 2},
    {"grAfficheValeur", "grShowValue", kTypeWord, 0},
    {"grAffichePourcentage", "grShowPercent", kTypeWord, 1},
    {"grAfficheEtiquette", "grShowLabel", kTypeWord, 2},
    {"grVertical", "grVertical", kTypeWord, 0},
    {"grHorizontal", "grHorizontal", kTypeWord, 1},
};

namespace {

// ChartModuleOf casts the host's module object to ChartModule without a check, and that cast holds
// because this function creates exactly that type.
kv::ModuleCore* CreateChartModule(const kv::Component& component) {
    return kv::NewModuleInBlock<ChartModule>(component);
}

// The cast restores the type that was created, so that the whole ChartModule is destroyed and not
// just its ModuleCore part. It must stay paired with NewModuleInBlock above.
void DestroyChartModule(kv::ModuleCore* module) {
    kv::DeleteModuleInBlock(static_cast<ChartModule*>(module));
}

}  // namespace

// Ties the tables, messages and module functions into one description. The fields are filled by
// position, so an entry may not be moved, and each table is followed by its own count. Texts in
// two languages are given French first. The extern declaration in the header gives this constant
// external linkage; a const object at namespace scope would otherwise be private to its source
// file.
const kv::Component kChartComponent{
    kChartCommands,
    kCommandCount,
    kChartConstants,
    kConstantCount,
    true,
    {"Grapheur", "Grapher"},
    {"Contient toutes les fonctions relatives au trac\351 de graphes.\r\n",
     "Contain functions for graphs.\r\n"},
    kChartMessageSection,
    "C:\\TRACEGRF.TXT",
    &kChartMessages,
    100,
    kv::ShortMemory::Refuse,
    kv::InstanceFrom::Parameter,
    CreateChartModule,
    DestroyChartModule,
};

}  // namespace kv::chart
