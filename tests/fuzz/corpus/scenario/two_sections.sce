; before any section
[Programy]
#D C:\PROG
// comment
A.EXE, B.EXE, DATA\*.DBF
[Priklady]
#D {PROGRAMY}\PRIK

[programy]
X.EXE
