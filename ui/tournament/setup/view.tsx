// The Tournaments tab: intro and resume cards, the custom form, then the
// catalogue with its recommendation, filters and family sections.
import type { ComponentChildren } from 'preact';
import { oneDecimal, whole } from '../../app/format';
import { t } from '../../app/i18n';
import * as api from './api';
import { ResultsByType } from '../stats/by_type';
import type { Result } from '../stats/results';
import { pastResults, type Filters, type SetupCtrl } from './ctrl';
import { CustomForm } from './form';
import { SheetDialog } from './sheet';
import { Difficulty, StageTag, pastText, px, stageLabel } from './tags';
import './setup.css';

const STRUCTURE: Record<string, string> = { standard: 'Standard', turbo: 'Turbo', hyper: 'Hyper' };

const FILTER_ROWS: { row: keyof Filters; label: [string, string]; options: [string, [string, string]][] }[] = [
  { row: 'stage', label: ['Stade', 'Stage'], options: [
    ['all', ['Tous', 'All']], ['debut', ['Début', 'Early']], ['milieu', ['Milieu', 'Middle']], ['approche', ['Avant la bulle', 'Before the bubble']],
    ['bulle', ['Bulle', 'Bubble']], ['itm', ['Dans l’argent', 'In the money']], ['tf', ['Table finale', 'Final table']], ['scenario', ['Scénario', 'Scenario']]] },
  { row: 'players', label: ['Joueurs au départ', 'Starting players'], options: [
    ['all', ['Tous', 'All']], ['2', ['2', '2']], ['3-6', ['3 à 6', '3 to 6']], ['7-9', ['7 à 9', '7 to 9']], ['10-300', ['10 à 300', '10 to 300']], ['300+', ['Plus de 300', 'More than 300']]] },
  { row: 'speed', label: ['Vitesse', 'Speed'], options: [
    ['all', ['Toutes', 'All']], ['standard', ['Standard', 'Standard']], ['turbo', ['Turbo', 'Turbo']], ['hyper', ['Hyper', 'Hyper']]] },
  { row: 'depth', label: ['Profondeur moyenne', 'Average depth'], options: [
    ['all', ['Toutes', 'All']], ['lt15', ['Moins de 15 BB', 'Under 15 BB']], ['15-30', ['15 à 30 BB', '15 to 30 BB']], ['30-60', ['30 à 60 BB', '30 to 60 BB']], ['60+', ['60 BB et plus', '60 BB and more']]] },
];

function EntryCard({ ctrl, entry }: { ctrl: SetupCtrl; entry: api.CatalogEntry }) {
  const family = api.catalog().families.find((f) => f.id === entry.family)!;
  const goal = entry.objective ? api.catalog().goals.find((g) => g.id === entry.objective) : undefined;
  const p = entry.playersAtStart;
  const field = entry.cfg.fieldSize;
  const laterStart = entry.stage !== 'debut';
  const past = pastResults(ctrl.results, entry.id);
  const figures = t(
    `${whole(p)} joueur${p > 1 ? 's' : ''}${laterStart ? ` sur ${whole(field)}` : ''} · ${oneDecimal(entry.averageDepth)} BB moy. · ${STRUCTURE[entry.cfg.structure] ?? entry.cfg.structure}`,
    `${whole(p)} player${p === 1 ? '' : 's'}${laterStart ? ` of ${whole(field)}` : ''} · ${oneDecimal(entry.averageDepth)} BB avg. · ${STRUCTURE[entry.cfg.structure] ?? entry.cfg.structure}`,
  );
  return (
    <button class="entry-card" data-entry={entry.id} onClick={() => ctrl.openSheet(entry.id)} style={{ borderTopColor: family.colour }}>
      <span class="card-top">
        <StageTag stage={entry.stage} colour={entry.stageColour} />
        <Difficulty n={entry.difficulty} />
      </span>
      <span class="card-title">{px(entry.label)}</span>
      <span class="card-line">{figures}</span>
      <span class="card-works">{px(entry.works)}</span>
      {goal && <span class="card-line goal">{t(`Objectif : ${goal.label.fr}`, `Goal: ${goal.label.en}`)}</span>}
      <span class="card-line muted">{t(`Adversaires : ${entry.strength.fr}`, `Opponents: ${entry.strength.en}`)}</span>
      {past && <span class="card-line past">{pastText(past, false)}</span>}
    </button>
  );
}

function Recommended({ ctrl }: { ctrl: SetupCtrl }) {
  const rec = ctrl.recommended();
  if (!rec) return null;
  return (
    <section class="block recommended" data-recommended={rec.entry.id}>
      <div class="eyebrow">{t('Recommandé pour toi', 'Recommended for you')}</div>
      <h3>{px(rec.entry.label)}</h3>
      <p class="muted">{px(rec.reason)}</p>
      <button class="primary" onClick={() => ctrl.openSheet(rec.entry.id)}>{t('Voir la fiche', 'View the sheet')}</button>
    </section>
  );
}

function FilterBar({ ctrl }: { ctrl: SetupCtrl }) {
  return (
    <div class="filters" role="group" aria-label={t('Filtres', 'Filters')}>
      {FILTER_ROWS.map((r) => (
        <div class="filter-row" key={r.row}>
          <span class="row-label">{t(r.label[0], r.label[1])}</span>
          <div class="chips">
            {r.options.map(([v, l]) => {
              const on = ctrl.filters[r.row] === v;
              const colour = r.row === 'stage' ? stageColourOf(v) : '';
              return (
                <button key={v} class={on ? 'chip pressed' : 'chip'} aria-pressed={on} data-filter={`${r.row}:${v}`}
                  style={colour && !on ? { color: colour, borderColor: colour } : undefined} onClick={() => ctrl.setFilter(r.row, v)}>
                  {t(l[0], l[1])}
                </button>
              );
            })}
          </div>
        </div>
      ))}
    </div>
  );
}

const stageColourOf = (stage: string) => api.catalog().entries.find((e) => e.stage === stage)?.stageColour ?? '';

export function TournamentsPage({ ctrl, resumeCards }: { ctrl: SetupCtrl; resumeCards: ComponentChildren }) {
  const entries = ctrl.entries();
  const n = entries.length;
  const cat = api.catalog();
  void stageLabel; // stage labels are read by the tags
  return (
    <div class="tab-page tournaments-page" data-page="tournois">
      <h1>{t('Tournois', 'Tournaments')}</h1>
      <p class="lead">
        {t(
          'Choisis ce que tu veux travailler : un tournoi complet, une table finale, une bulle, un scénario difficile. Chaque fiche dit ce que tu vas travailler et contre qui.',
          'Pick what you want to work on: a full tournament, a final table, a bubble, a tough scenario. Each sheet tells you what you’ll be working on and against whom.',
        )}
      </p>
      {resumeCards}
      <section class="block">
        <h2>{t('Sur mesure', 'Custom')}</h2>
        <CustomForm ctrl={ctrl} />
      </section>
      <section class="block catalogue" data-catalogue>
        <h2>{t('Catalogue', 'Catalog')}</h2>
        <Recommended ctrl={ctrl} />
        <FilterBar ctrl={ctrl} />
        <div class="row count-row">
          <span data-count={n}>{t(`${n} tournoi${n > 1 ? 's' : ''}`, `${n} tournament${n === 1 ? '' : 's'}`)}</span>
          {ctrl.filtered() && <button class="link" onClick={ctrl.clearFilters}>{t('Effacer les filtres', 'Clear filters')}</button>}
        </div>
        {n === 0 && (
          <p class="muted" data-empty>
            {t(
              'Aucun tournoi ne correspond à ces filtres. Le tournoi sur mesure, en haut de la page, accepte toutes les combinaisons.',
              'No tournament matches these filters. The custom tournament, at the top of the page, accepts every combination.',
            )}
          </p>
        )}
        {cat.families.map((f) => {
          const mine = entries.filter((e) => e.family === f.id);
          if (mine.length === 0) return null;
          return (
            <div class="family" key={f.id} data-family={f.id}>
              <h3 style={{ color: f.colour }}>{px(f.label)}</h3>
              <p class="muted">{px(f.description)}</p>
              <div class="entry-grid">
                {mine.map((e) => (
                  <EntryCard key={e.id} ctrl={ctrl} entry={e} />
                ))}
              </div>
            </div>
          );
        })}
      </section>
      <ResultsByType results={ctrl.results as Result[]} catalog={cat} openSheet={ctrl.openSheet} />
      <p class="muted settings-line">
        {t('Pseudo, langue, tapis, fond de salle et raccourcis : tout est dans ', 'Screen name, language, felt, room background and shortcuts: it’s all in ')}
        <button class="link" onClick={ctrl.openSettings}>{t('Réglages', 'Settings')}</button>.
      </p>
      {ctrl.sheet && <SheetDialog ctrl={ctrl} />}
    </div>
  );
}
