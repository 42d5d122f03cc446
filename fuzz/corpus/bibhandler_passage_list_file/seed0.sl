#VESK,STL1,Stellenliste
@Quelle=#Begriff(Gott)
//57/
$320101
$320101-$320103
Mt 1,2
