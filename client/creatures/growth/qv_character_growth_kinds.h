#pragma once
// Layout kinds of the creature detail window, its show panel and its
// team column rows (with the creature cells they hold).

namespace QVCharacterGrowthKinds {
void Register();
}
