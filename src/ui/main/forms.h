#pragma once

// The program's seven windows, one process-wide reference each, set while
// the program's windows exist (and by tests for the windows they make).
class TForm1;  // the main window: toolbar, menus, the platform list, status bar
class TForm2;  // "Datos": enters a new title or replaces a stored one
class TForm3;  // "Agradecimientos a...": who had the idea of the program
class TForm4;  // "Exportar a Html": writes one platform's list as a web page
class TForm5;  // "Buscar": finds a title in the shown list by its beginning
class TForm6;  // "Imprimir": prints or previews the shown list
class TForm7;  // "Opciones": colours and bold type of the list's columns

extern TForm1* Form1;
extern TForm2* Form2;
extern TForm3* Form3;
extern TForm4* Form4;
extern TForm5* Form5;
extern TForm6* Form6;
extern TForm7* Form7;
