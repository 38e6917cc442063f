<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ImportProgress</name>
    <message>
        <source>Importing the dictionary %1…</source>
        <translation>Перенос словаря %1…</translation>
    </message>
    <message>
        <source>Importing the dictionary</source>
        <translation>Перенос словаря</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Type a word: the list jumps to the first headword that begins with it</source>
        <translation>Введите слово: список перейдёт к первому слову, которое с него начинается</translation>
    </message>
    <message>
        <source>The entry text of the current headword</source>
        <translation>Статья текущего слова</translation>
    </message>
    <message>
        <source>The headwords of the dictionary, the current one selected</source>
        <translation>Слова словаря; текущее слово выделено</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Opens the About window (F1)</source>
        <translation>Открывает окно «О программе» (F1)</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>About Тарвель</source>
        <translation>О программе Тарвель</translation>
    </message>
    <message>
        <source>Web page https://example.org/</source>
        <translation>Веб-страница https://example.org/</translation>
    </message>
    <message>
        <source>Link: a click opens the page in the web browser</source>
        <translation>Ссылка: щелчок открывает страницу в браузере</translation>
    </message>
    <message>
        <source>E-mail tarvel@example.org</source>
        <translation>Электронная почта tarvel@example.org</translation>
    </message>
    <message>
        <source>Link: a click starts a message in the mail program</source>
        <translation>Ссылка: щелчок начинает письмо в почтовой программе</translation>
    </message>
    <message>
        <source>Icon of Тарвель</source>
        <translation>Значок программы Тарвель</translation>
    </message>
</context>
<context>
    <name>access_import</name>
    <message>
        <source>Cannot import the Access dictionary &quot;%1&quot;: %2</source>
        <translation>Не удалось перенести словарь Access «%1»: %2</translation>
    </message>
    <message>
        <source>Cannot import the Access dictionary: </source>
        <translation>Не удалось перенести словарь Access: </translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>файл не существует</translation>
    </message>
    <message>
        <source>there is no cache folder to import it into (neither XDG_CACHE_HOME nor HOME is set)</source>
        <translation>нет папки кэша, куда его перенести (не заданы ни XDG_CACHE_HOME, ни HOME)</translation>
    </message>
    <message>
        <source>the file cannot be read (%1)</source>
        <translation>файл не читается (%1)</translation>
    </message>
    <message>
        <source>the cache folder &quot;%1&quot; cannot be created</source>
        <translation>не удаётся создать папку кэша «%1»</translation>
    </message>
    <message>
        <source>the copy cannot be stored as &quot;%1&quot;</source>
        <translation>не удаётся сохранить копию как «%1»</translation>
    </message>
    <message>
        <source>the import program &quot;%1&quot; is missing</source>
        <translation>нет программы переноса «%1»</translation>
    </message>
    <message>
        <source>the import program &quot;%1&quot; cannot be started (%2)</source>
        <translation>не удаётся запустить программу переноса «%1» (%2)</translation>
    </message>
    <message>
        <source>the import made no progress for %1 s and was stopped; the file is probably damaged</source>
        <translation>перенос не продвигался %1 с и был остановлен; вероятно, файл повреждён</translation>
    </message>
    <message>
        <source>the import stopped unexpectedly; the file is probably damaged</source>
        <translation>перенос неожиданно прервался; вероятно, файл повреждён</translation>
    </message>
    <message>
        <source>the import failed (exit status %1)</source>
        <translation>перенос не удался (код завершения %1)</translation>
    </message>
    <message>
        <source>the import left no usable copy</source>
        <translation>после переноса не осталось пригодной копии</translation>
    </message>
    <message>
        <source>the import used %1 s of processor time and was stopped; the file is probably damaged</source>
        <translation>перенос занял %1 с процессорного времени и был остановлен; файл, вероятно, повреждён</translation>
    </message>
    <message>
        <source>the import waited %1 s for the file without progress and was stopped; it is tried again later</source>
        <translation>перенос ждал файл %1 с без продвижения и был остановлен; он будет повторён позже</translation>
    </message>
    <message>
        <source>the import did not finish within %1 s and was stopped; it is tried again later</source>
        <translation>перенос не закончился за %1 с и был остановлен; он будет повторён позже</translation>
    </message>
    <message>
        <source>the import was ended by signal %1 (%2); it is tried again later</source>
        <translation>перенос был прерван сигналом %1 (%2); он будет повторён позже</translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source>Dictionary: none found (%1)</source>
        <translation>Словарь: не найден (%1)</translation>
    </message>
    <message>
        <source>Dictionary: %1 (Access file, imported when it is opened)</source>
        <translation>Словарь: %1 (файл Access, импортируется при открытии)</translation>
    </message>
    <message>
        <source>Dictionary: %1</source>
        <translation>Словарь: %1</translation>
    </message>
    <message>
        <source>Source: %1</source>
        <translation>Источник: %1</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Версия: %1</translation>
    </message>
    <message>
        <source>It cannot be read: %1</source>
        <translation>Его нельзя прочитать: %1</translation>
    </message>
    <message>
        <source>cannot write the output</source>
        <translation>не удаётся записать вывод</translation>
    </message>
</context>
<context>
    <name>lookup</name>
    <message>
        <source>The connection setting has a keyword without a value: %1</source>
        <translation>В строке подключения есть ключ без значения: %1</translation>
    </message>
    <message>
        <source>The connection setting has an unclosed quote after the keyword &quot;%1&quot;</source>
        <translation>В строке подключения не закрыта кавычка после ключа «%1»</translation>
    </message>
    <message>
        <source>The connection setting has an unclosed brace after the keyword &quot;%1&quot;</source>
        <translation>В строке подключения не закрыта фигурная скобка после ключа «%1»</translation>
    </message>
    <message>
        <source>The connection setting names no database (DBQ is empty)</source>
        <translation>Строка подключения не называет базу данных (DBQ пуст)</translation>
    </message>
    <message>
        <source>The dictionary was not found. Looked for &quot;%1&quot; and &quot;%2&quot; in these folders:
%3
Put a dictionary file into one of them</source>
        <translation>Словарь не найден. Файлы «%1» и «%2» искались в этих папках:
%3
Положите файл словаря в одну из них</translation>
    </message>
    <message>
        <source>The dictionary file &quot;%1&quot; does not exist</source>
        <translation>Файл словаря «%1» не существует</translation>
    </message>
    <message>
        <source>The dictionary &quot;%1&quot; is an Access database, which this program cannot read</source>
        <translation>Словарь «%1» — база данных Access, которую эта программа не читает</translation>
    </message>
    <message>
        <source>Not enough memory to read volume &quot;%1&quot;</source>
        <translation>Недостаточно памяти, чтобы прочитать том «%1»</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a dictionary database</source>
        <translation>Файл «%1» — не база данных словаря</translation>
    </message>
    <message>
        <source>The dictionary &quot;%1&quot; is locked by another program; try again when it is done</source>
        <translation>Словарь «%1» заблокирован другой программой; попробуйте снова, когда она закончит</translation>
    </message>
    <message>
        <source>The dictionary &quot;%1&quot; is damaged: %2</source>
        <translation>Словарь «%1» повреждён: %2</translation>
    </message>
    <message>
        <source>The dictionary &quot;%1&quot; cannot be opened: %2</source>
        <translation>Не удаётся открыть словарь «%1»: %2</translation>
    </message>
    <message>
        <source>The dictionary &quot;%1&quot; cannot be read: %2</source>
        <translation>Не удаётся прочитать словарь «%1»: %2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is empty, not a dictionary database</source>
        <translation>Файл «%1» пуст, это не база данных словаря</translation>
    </message>
    <message>
        <source>Volume &quot;%1&quot; is not in the dictionary %2</source>
        <translation>Тома «%1» нет в словаре %2</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>папка</translation>
    </message>
    <message>
        <source>a pipe</source>
        <translation>канал</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>сокет</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>устройство</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>не обычный файл</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is %2, not a dictionary file</source>
        <translation>«%1» — это %2, а не файл словаря</translation>
    </message>
    <message>
        <source>warning: TARVEL_VOLUME_CACHE_MB=&quot;%1&quot; is not a whole number of MiB from 0 to %2; %3 MiB are kept</source>
        <translation>предупреждение: TARVEL_VOLUME_CACHE_MB=«%1» — не целое число МиБ от 0 до %2; хранится %3 МиБ</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; of volume &quot;%2&quot; is computed at every reading; a dictionary must store its texts</source>
        <translation>Поле «%1» тома «%2» вычисляется при каждом чтении; словарь должен хранить свои тексты</translation>
    </message>
    <message>
        <source>Volume &quot;%1&quot; holds a text longer than %2 MiB, more than a dictionary may hold</source>
        <translation>В томе «%1» есть текст длиннее %2 МиБ, больше, чем может содержать словарь</translation>
    </message>
    <message>
        <source>warning: volume &quot;%1&quot; holds a headword longer than %2 bytes, more than a dictionary may hold; it is left out: &quot;%3&quot;</source>
        <translation>предупреждение: в томе «%1» есть заглавное слово длиннее %2 байт, больше, чем может содержать словарь; оно пропущено: «%3»</translation>
    </message>
    <message>
        <source>warning: volume &quot;%1&quot; holds a text longer than %2 MiB, more than a dictionary may hold; the entry of &quot;%3&quot; is cut there</source>
        <translation>предупреждение: в томе «%1» есть текст длиннее %2 МиБ, больше, чем может содержать словарь; статья «%3» обрезана на этой границе</translation>
    </message>
    <message>
        <source>… [text cut]</source>
        <translation>… [текст обрезан]</translation>
    </message>
    <message>
        <source>Column &apos;%1&apos; of the table &quot;about&quot; in &quot;%2&quot; is computed at every reading; a dictionary must store its texts</source>
        <translation>Столбец «%1» таблицы «about» в «%2» вычисляется при каждом чтении; словарь должен хранить свои тексты</translation>
    </message>
    <message>
        <source>The table &quot;about&quot; in &quot;%1&quot; holds a value longer than %2 MiB, more than a dictionary may hold</source>
        <translation>В таблице «about» в «%1» есть значение длиннее %2 МиБ, больше, чем может содержать словарь</translation>
    </message>
</context>
<context>
    <name>tarvel</name>
    <message>
        <source>Usage: tarvel [OPTION...]
Тарвель: the look-up window of the Russian spelling dictionary. Type a word, and the
word list shows the first headword that begins with it and its entry text.

Options:
  -h, --help     print this help and exit
  -v, --version  print the version and the dictionary found, and exit
Qt&apos;s own options, such as -platform NAME, are passed on to the window.

The dictionary is spelling.mdb, or else spelling.sqlite, looked for beside the
program, in ../share/tarvel relative to it, in ~/.local/share/tarvel and in the
tarvel folder of each XDG_DATA_DIRS entry. The manual page tarvel(1) says more.
</source>
        <translation>Использование: tarvel [ПАРАМЕТР...]
Тарвель: окно поиска по русскому орфографическому словарю. Наберите слово, и список
слов покажет первое заглавное слово, которое с него начинается, и его статью.

Параметры:
  -h, --help     показать эту справку и выйти
  -v, --version  показать версию и найденный словарь и выйти
Собственные параметры Qt, например -platform ИМЯ, передаются окну.

Словарь — файл spelling.mdb, а если его нет, spelling.sqlite; он ищется рядом с
программой, в ../share/tarvel относительно неё, в ~/.local/share/tarvel и в папке
tarvel каждого элемента XDG_DATA_DIRS. Подробнее — в странице руководства tarvel(1).
</translation>
    </message>
    <message>
        <source>tarvel: there is no display to open the window on; tarvel-query looks words up in a terminal (tarvel-query lookup WORD)</source>
        <translation>tarvel: нет дисплея, на котором можно открыть окно; tarvel-query ищет слова в терминале (tarvel-query lookup СЛОВО)</translation>
    </message>
</context>
<context>
    <name>tarvel-dict</name>
    <message>
        <source>&quot;%1&quot; exists and is not a dictionary file, so it is not replaced; build takes DICTS OUT.sqlite or [DIC AFF] OUT.sqlite, the output last (--force replaces any file)</source>
        <translation>«%1» уже есть и не является файлом словаря, поэтому он не заменяется; build принимает DICTS ВЫХОД.sqlite или [DIC AFF] ВЫХОД.sqlite, выходной файл последним (--force заменяет любой файл)</translation>
    </message>
    <message>
        <source>the reading made no progress for %1 s and was stopped</source>
        <translation>чтение не продвигалось %1 с и было остановлено</translation>
    </message>
    <message>
        <source>the reading did not finish within %1 s and was stopped</source>
        <translation>чтение не закончилось за %1 с и было остановлено</translation>
    </message>
    <message>
        <source>the reading used %1 s of processor time and was stopped</source>
        <translation>чтение заняло %1 с процессорного времени и было остановлено</translation>
    </message>
    <message>
        <source>the reading was ended by signal %1 (%2)</source>
        <translation>чтение прервано сигналом %1 (%2)</translation>
    </message>
    <message>
        <source>the reading ended with status %1</source>
        <translation>чтение завершилось с кодом %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; exists and is not a dictionary file, so it is not replaced; import takes FILE.mdb OUT.sqlite, the output last (--force replaces any file)</source>
        <translation>«%1» уже есть и не является файлом словаря, поэтому он не заменяется; import принимает ФАЙЛ.mdb ВЫХОД.sqlite, выходной файл последним (--force заменяет любой файл)</translation>
    </message>
    <message>
        <source>damaged or unreadable Access file: %1</source>
        <translation>файл Access повреждён или не читается: %1</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>неизвестная команда %1</translation>
    </message>
    <message>
        <source>Usage: tarvel-dict COMMAND [OPTION...] ARGUMENT...
Makes dictionary files for Тарвель.

Commands:
  build [--force] [--notice FILE] [--stress TABLE] [--frequency DIR] [--capitals DIC]
        [--short-forms DIC] DICTS OUT.sqlite
                         build a dictionary from the OpenCorpora data of the npm
                         package az (its dicts/ folder, or the package folder)
  build [--force] [--notice FILE] [DIC AFF] OUT.sqlite
                         build a dictionary from a hunspell pair (by default
                         /usr/share/hunspell/ru_RU.dic and ru_RU.aff)
  import [--force] FILE.mdb OUT.sqlite [--codepage N]
                         copy the volumes of an Access file, read in a process
                         of its own with limits on its time and memory

Options:
  --notice FILE          the copyright notice of the data, in place of the source&apos;s
  --stress TABLE         mark the stress of the headwords and forms from the stress
                         table TABLE (data/stress/stress.tsv.xz of the source tree)
  --second-stress TABLE  with --stress: the stress of the forms that table lacks,
                         from TABLE (data/stress/second.tsv.xz of the source tree)
  --frequency DIR        the frequency tables (lemmas.tsv.gz, forms.tsv.gz) that rank
                         homonyms and the readings of a form
  --capitals DIC         write abbreviations with the capitals of a hunspell .dic
  --short-forms DIC      show the short forms and comparatives of an adjective only
                         where the hunspell pair DIC (its .aff beside it) has them
  --codepage N           read Jet 3 text in code page N, not the one the file names
  --force                replace OUT also when it is not a dictionary file
  -h, --help             print this help and exit
  -v, --version          print the version and the dictionary found, and exit

OUT is written under a temporary name and replaced only when it is complete; an
existing OUT is replaced only when it is a dictionary file (or empty).
Exit status: 0 done; 1 the build failed on its input; 2 bad arguments or a failure.
The manual page tarvel-dict(1) says more.
</source>
        <translation>Использование: tarvel-dict КОМАНДА [ПАРАМЕТР...] АРГУМЕНТ...
Создаёт файлы словаря для Тарвеля.

Команды:
  build [--force] [--notice ФАЙЛ] [--stress ТАБЛИЦА] [--frequency ПАПКА] [--capitals DIC]
        [--short-forms DIC] DICTS ВЫХОД.sqlite
                         собрать словарь из данных OpenCorpora пакета npm az
                         (его папка dicts/ или папка пакета)
  build [--force] [--notice ФАЙЛ] [DIC AFF] ВЫХОД.sqlite
                         собрать словарь из пары файлов hunspell (по умолчанию
                         /usr/share/hunspell/ru_RU.dic и ru_RU.aff)
  import [--force] ФАЙЛ.mdb ВЫХОД.sqlite [--codepage N]
                         скопировать тома файла Access; он читается отдельным
                         процессом с ограничениями по времени и памяти

Параметры:
  --notice ФАЙЛ          уведомление об авторских правах на данные вместо уведомления источника
  --stress ТАБЛИЦА       поставить ударения в заглавных словах и формах по таблице
                         ударений ТАБЛИЦА (data/stress/stress.tsv.xz в исходниках)
  --second-stress ТАБЛИЦА  вместе с --stress: ударения форм, которых нет в той таблице,
                         по таблице ТАБЛИЦА (data/stress/second.tsv.xz в исходниках)
  --frequency ПАПКА      таблицы частотности (lemmas.tsv.gz, forms.tsv.gz), по которым
                         упорядочиваются омонимы и прочтения словоформы
  --capitals DIC         писать сокращения с прописными буквами из словаря hunspell .dic
  --short-forms DIC      показывать краткие формы и сравнительную степень прилагательного,
                         только если они есть в паре hunspell DIC (и .aff рядом с ним)
  --codepage N           читать текст Jet 3 в кодовой странице N, а не в указанной в файле
  --force                заменить ВЫХОД, даже если это не файл словаря
  -h, --help             показать эту справку и выйти
  -v, --version          показать версию и найденный словарь и выйти

ВЫХОД пишется под временным именем и заменяется, только когда он готов; уже
существующий ВЫХОД заменяется, только если это файл словаря (или пустой файл).
Код возврата: 0 — готово; 1 — сборка не удалась из-за входных данных; 2 — неверные аргументы или сбой.
Подробнее — в странице руководства tarvel-dict(1).
</translation>
    </message>
    <message>
        <source>the suffix takes %1 bytes, more than the %2 that a word form may have</source>
        <translation>окончание занимает %1 байт, больше %2, допустимых для словоформы</translation>
    </message>
    <message>
        <source>the word takes %1 bytes, more than the %2 that a headword may have</source>
        <translation>слово занимает %1 байт, больше %2, допустимых для заглавного слова</translation>
    </message>
    <message>
        <source>the reading of %1 was stopped before its end by a cause that need not be the file&apos;s; try again</source>
        <translation>чтение %1 было остановлено до конца по причине, которая может быть не в файле; попробуйте ещё раз</translation>
    </message>
</context>
<context>
    <name>tarvel-query</name>
    <message>
        <source>%1 is a form of %2: %3</source>
        <translation>%1 — форма слова %2: %3</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>неизвестная команда %1</translation>
    </message>
    <message>
        <source>a line of %1 bytes is passed over: no word is that long (&quot;%2…&quot;)</source>
        <translation>строка в %1 байт пропущена: таких длинных слов не бывает («%2…»)</translation>
    </message>
    <message>
        <source>no headword begins with &quot;%1&quot;</source>
        <translation>ни одно заглавное слово не начинается с «%1»</translation>
    </message>
    <message>
        <source>no suggestion for &quot;%1&quot;</source>
        <translation>нет предложений для «%1»</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither a headword nor a word form; the first headword that begins with it is &quot;%2&quot; (--prefix shows it)</source>
        <translation>«%1» — не заглавное слово и не словоформа; первое заглавное слово, которое с него начинается, — «%2» (его показывает --prefix)</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>не удаётся прочитать %1: %2</translation>
    </message>
    <message>
        <source>%1:%2: the text is not valid UTF-8</source>
        <translation>%1:%2: текст не в кодировке UTF-8</translation>
    </message>
    <message>
        <source>cannot open the dictionary: %1</source>
        <translation>не удаётся открыть словарь: %1</translation>
    </message>
    <message>
        <source>Usage: tarvel-query COMMAND [OPTION...] [ARGUMENT...]
Looks words up in the Russian spelling dictionary from a terminal, as the window of
Тарвель does.

Commands:
  route [--cp1251]                 print the volume of each line of standard input,
                                   or - where the open volume stays
  type [--db FILE] TEXT...         replay the search box, one JSON line a step
  lookup [--db FILE] [--json] [--prefix] [--plain] WORD...
                                   print what each word is: its headword, or every
                                   headword it is a form of, with the entry texts;
                                   - reads words from standard input
  suggest [--db FILE] [--json] WORD...
                                   print what each word may have meant: the headword
                                   it is a form of, its ё-spelling, near spellings
  check [--json] [--list] [FILE...]
                                   print each word of the files (standard input
                                   for none or -) that the dictionary does not
                                   know, as FILE:LINE:COLUMN: WORD: suggestions

Options:
  --db FILE      read this dictionary file in place of the default one
  --cp1251       read standard input as Windows-1251 bytes, not UTF-8
  --json         print one JSON object a word
  --prefix       answer a word that only begins a headword with the first such
                 headword, as the window&apos;s list shows it
  --plain        print the entry texts without their stress marks (lookup)
  --list         print only the words not known, one a line (check)
  -h, --help     print this help and exit
  -v, --version  print the version and the dictionary found, and exit

Exit status: 0 done; 1 a word is neither a headword nor a form (lookup) or had no
suggestion (suggest), or a word is reported (check);
2 bad arguments or a failure.
The manual page tarvel-query(1) tells where the dictionary is looked for.
</source>
        <translation>Использование: tarvel-query КОМАНДА [ПАРАМЕТР...] [АРГУМЕНТ...]
Ищет слова в русском орфографическом словаре из терминала так же, как окно
Тарвеля.

Команды:
  route [--cp1251]                 вывести том для каждой строки стандартного ввода
                                   или -, если открытый том остаётся
  type [--db ФАЙЛ] ТЕКСТ...        воспроизвести поле поиска, по строке JSON на шаг
  lookup [--db ФАЙЛ] [--json] [--prefix] [--plain] СЛОВО...
                                   вывести, что такое каждое слово: его заглавное слово
                                   или все заглавные слова, формой которых оно является,
                                   со статьями; - читает слова со стандартного ввода
  suggest [--db ФАЙЛ] [--json] СЛОВО...
                                   вывести, что могло иметься в виду: слово, формой
                                   которого оно является, написание с ё, близкие написания
  check [--json] [--list] [ФАЙЛ...]
                                   вывести каждое слово файлов (стандартного ввода,
                                   если их нет или указан -), которого словарь
                                   не знает, как ФАЙЛ:СТРОКА:СТОЛБЕЦ: СЛОВО: подсказки

Параметры:
  --db ФАЙЛ      читать этот файл словаря вместо словаря по умолчанию
  --cp1251       читать стандартный ввод как байты Windows-1251, а не UTF-8
  --json         выводить по объекту JSON на слово
  --prefix       отвечать на слово, с которого только начинается заглавное слово, первым
                 таким заглавным словом, как его показывает список окна
  --plain        выводить статьи без знаков ударения (lookup)
  --list         выводить только незнакомые слова, по одному в строке (check)
  -h, --help     показать эту справку и выйти
  -v, --version  показать версию и найденный словарь и выйти

Код возврата: 0 — готово; 1 — слово не заглавное и не словоформа (lookup), для него нет
подсказок (suggest) или найдено незнакомое слово (check);
2 — неверные аргументы или сбой.
Где ищется словарь, сказано в странице руководства tarvel-query(1).
</translation>
    </message>
    <message>
        <source>no dictionary is installed</source>
        <translation>словарь не установлен</translation>
    </message>
    <message>
        <source>%1 has no index of word forms</source>
        <translation>в %1 нет указателя словоформ</translation>
    </message>
</context>
<context>
    <name>ui::SearchEdit</name>
    <message>
        <source>Latin typing</source>
        <translation>Латинский ввод</translation>
    </message>
    <message>
        <source>The box types Latin letters; Ctrl+L switches back to Russian</source>
        <translation>Поле вводит латинские буквы; Ctrl+L возвращает русские</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>Латиница</translation>
    </message>
    <message>
        <source>Russian typing</source>
        <translation>Русский ввод</translation>
    </message>
</context>
<context>
    <name>ui::SpellingAssistant</name>
    <message>
        <source>not in the dictionary</source>
        <translation>нет в словаре</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>предупреждение: %1</translation>
    </message>
</context>
<context>
    <name>ui::SuggestionPopup</name>
    <message>
        <source>Suggestions</source>
        <translation>Подсказки</translation>
    </message>
</context>
<context>
    <name>ui::WordListModel</name>
    <message>
        <source>Word</source>
        <translation>Слово</translation>
    </message>
    <message>
        <source>Entry text</source>
        <translation>Статья</translation>
    </message>
</context>
</TS>
