# The plot of `make army-stats`, drawn from army-winrate.dat (see
# army-stats.sh): an army's win rate against the game's own by node count,
# with its 95 % Wilson interval. Run as
# gnuplot -e "data='...'; output='...'; title='...'".
set terminal pngcairo size 900,560 font "DejaVu Sans,11"
set output output
set title title." against the game's own army\nwin rate by board size, with its 95 % Wilson interval"
set xlabel "nodes on the board"
set ylabel "win rate (%)"
set xrange [112:518]
set xtics 120,30,510
set yrange [0:100]
set grid ytics lc rgb "#dddddd"
set key bottom left box opaque
plot 50 with lines dt 2 lc rgb "#888888" title "even", \
     data using 1:5:6:7 with yerrorbars pt 7 ps 0.8 lc rgb "#2050a0" title "win rate"
