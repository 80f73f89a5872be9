#pragma once
// The status a creature's turn choice starts from, settled alike by the turn
// loops of every battle kind before each goes on with its own choice.

class QVCharacterEntity;

// A spent substitute goes, last turn's skip is cleared, and a recharge
// turns into this turn's skip.
void SettleChoiceStatus(QVCharacterEntity& creature);
