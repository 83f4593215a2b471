// Where the labels of the later briefing pictures sit: each on the thing it names.
#include "data/briefings.h"

// Hands out fixed label lists by level number. The lists are function statics, so the returned
// reference stays valid after the call, and a level outside 5 to 8 gets the shared empty list.
const std::vector<BriefLabel>& CampaignBriefLabels(int level) {
  static const std::vector<BriefLabel> none;
  static const std::vector<BriefLabel> yard = {
      {"Traeger Morvan", 430, 200}, {"Krangerueste", 44, 330}, {"Schiffsrohbauten", 169, 130}};
  static const std::vector<BriefLabel> convoy = {
      {"Frachterkonvoi", 400, 230}, {"Begleitjaeger", 150, 330}, {"Sturmwirbel", 100, 400}};
  static const std::vector<BriefLabel> moon = {
      {"Bunkerlinie", 330, 120}, {"Eisschlucht", 170, 380}, {"Suchdrohnen", 480, 400}};
  static const std::vector<BriefLabel> flagship = {
      {"Flaggschiff Skorvane", 380, 150}, {"Reaktorkern", 430, 270}, {"Geleitjaeger", 110, 360}};
  // The lists above are not in level order: level 5 takes convoy and level 6 takes yard.
  switch (level) {
    case 5:
      return convoy;
    case 6:
      return yard;
    case 7:
      return moon;
    case 8:
      return flagship;
    default:
      return none;
  }
}
