ab
c
d

