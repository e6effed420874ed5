#!/usr/bin/perl
# Writes 65,536 rows of 8 distinct texts or numbers with Spreadsheet::WriteExcel; prints
# the seconds taken.
#
# usage: peer_writeexcel.pl text|number FILE
use strict;
use warnings;
use Spreadsheet::WriteExcel;
use Time::HiRes qw(time);

my ($kind, $path) = @ARGV;
my $start = time;
my $book = Spreadsheet::WriteExcel->new($path) or die "cannot create $path\n";
my $sheet = $book->add_worksheet('Sheet1');
for my $r (0 .. 65535) {
    for my $c (0 .. 7) {
        if ($kind eq 'text') {
            $sheet->write_string($r, $c, "Cell 0:$r:$c");
        } else {
            $sheet->write_number($r, $c, $r * 8.0 + $c + 0.5);
        }
    }
}
$book->close();
printf "%.3f\n", time - $start;
