' Größe €
Dim x
