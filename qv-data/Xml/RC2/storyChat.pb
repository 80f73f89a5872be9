[s\`xe59
UB@>$fu5		(
UG>v 	L*		1[{\cxe59
UB@>$f{!
$H\$$t?E	QCG?3&OZo%Joc82#PTa*-7D1@G>v7%