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
        <source>the import did not finish within %1 s and was stopped; the file may be damaged</source>
        <translation>перенос не закончился за %1 с и был остановлен; возможно, файл повреждён</translation>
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
        <source>&quot;%1&quot; is a folder, not a dictionary file</source>
        <translation>«%1» — папка, а не файл словаря</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is empty, not a dictionary database</source>
        <translation>Файл «%1» пуст, это не база данных словаря</translation>
    </message>
    <message>
        <source>Volume &quot;%1&quot; is not in the dictionary %2</source>
        <translation>Тома «%1» нет в словаре %2</translation>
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
