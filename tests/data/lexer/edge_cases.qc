' Edge cases: letter case, word boundaries, odd strings and text that is not ASCII
IF x THEN y = TRUE ELSE y = nothing
if VBCRLF is vbcrlf and vbTrue <> True then
x = Derived Maths + Derived  Maths + DerivedMaths + Derived Mathsx
x = maths + conversions + trims + fixs
REM is a keyword here, not a comment ' but this is one
Remark = isEmpty + _If + If_ + If1 + vbDefaultButton1 + vbDefaultButton5
s = "unterminated string runs to the line end ' not a comment
s = "" & """" & "it's" & "a""b""c" ' "not a string"
t = "déjà vu" & größe & ÉIf & Ifé ' commentaire à la fin
n = 42 + 3.14 + .5 + 6.02e23 + 1E-9 + 7# + 12abc + x.5 + 1.2.3
k = &HFF + &hff + &O17 + &Hello + &H + &O8 + a&b
c = a<=b>=c<>d<e>f=g^h*i/j\k-l+m&n
c = a andb or band xor eqv imp isnt not mod

	' tab before a comment
'
x = 1 'comment right after code
"
