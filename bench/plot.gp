# Time against target size, one line per tool. Set datafile and outfile with -e.
set terminal png size 900,560 font ",11"
set output outfile
set title "Applying the nine-write patch: whole-process time (median)"
set xlabel "target size (MB)"
set ylabel "time (ms)"
set logscale xy
set grid
set key top left
set datafile missing "?"
set key autotitle columnhead
plot for [i=2:8] datafile using 1:i with linespoints lw 2 pt 7
